# Build settings: everything the game is configured by is here and lands in a generated header.
set(PELLMOOR_EDITION "free" CACHE STRING "Edition: free (with advertisements) or paid")
set_property(CACHE PELLMOOR_EDITION PROPERTY STRINGS free paid)
if(NOT PELLMOOR_EDITION MATCHES "^(free|paid)$")
  message(FATAL_ERROR "PELLMOOR_EDITION must be free or paid, not '${PELLMOOR_EDITION}'")
endif()

set(PELLMOOR_VERSION_TEXT "${PROJECT_VERSION}" CACHE STRING "Version shown to players")
set(PELLMOOR_VERSION_CODE "1" CACHE STRING "Store version code")
set(PELLMOOR_APP_ID "org.pellmoor.game" CACHE STRING "Application identifier")

# The saved state's digest texts: a private text of 20 characters and five of 8. Saves depend on these:
# never change the defaults once released.
set(PELLMOOR_PREFS_PRIVATE_KEY "Pm7#vQ2rLw9!xTz4Kd8s" CACHE STRING "Private text mixed into saved-state digests")
set(PELLMOOR_PREFS_KEYS "k3Rf8wQa;Zp2Lm7X;b9Tq4Ve1;Hx6Nc0Ys;u5Jd2Wg8" CACHE STRING "Five 8-character key texts")

set(PELLMOOR_STORE_URL "https://pellmoor.example.org/store" CACHE STRING "Store page")
set(PELLMOOR_COMMUNITY_URL "https://pellmoor.example.org/community" CACHE STRING "Community page")
set(PELLMOOR_MORE_GAMES_URL "https://pellmoor.example.org/games" CACHE STRING "More games page")
set(PELLMOOR_SERVICES_ID "pellmoor-local" CACHE STRING "Game-services application identifier")
set(PELLMOOR_AD_GAME_ID "pellmoor-house-ads" CACHE STRING "Advertising game identifier (free edition)")
option(PELLMOOR_WIPE_STORE "The menu wipes the preference store at start (development only)" OFF)

list(LENGTH PELLMOOR_PREFS_KEYS _pellmoor_key_count)
if(NOT _pellmoor_key_count EQUAL 5)
  message(FATAL_ERROR "PELLMOOR_PREFS_KEYS must hold five texts")
endif()
foreach(_i RANGE 4)
  list(GET PELLMOOR_PREFS_KEYS ${_i} PELLMOOR_PREFS_KEY_${_i})
endforeach()
if(PELLMOOR_EDITION STREQUAL "paid")
  set(PELLMOOR_PAID_EDITION 1)
else()
  set(PELLMOOR_PAID_EDITION 0)
endif()
if(PELLMOOR_WIPE_STORE)
  set(PELLMOOR_WIPE_STORE_VALUE 1)
else()
  set(PELLMOOR_WIPE_STORE_VALUE 0)
endif()

set(PELLMOOR_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/Settings.h.in ${PELLMOOR_GENERATED_DIR}/pellmoor/Settings.h @ONLY)
