/*
 * Joins the first preferred locale's language and country, so "de" and "AT" become "de_AT", and
 * asks the environment when there is no list or no language.
 */
#include "platform/sdl/Locales.h"

#include <SDL.h>

#include "platform/engine/Application.h"

namespace pellmoor {

std::string LanguageFromPreferredLocales() {
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return Application::LanguageFromEnvironment();
  std::string locale;
  if (list[0].language) {
    locale = list[0].language;
    if (list[0].country) locale += std::string("_") + list[0].country;
  }
  SDL_free(list);
  return locale.empty() ? Application::LanguageFromEnvironment() : Application::LanguageFromLocale(locale);
}

}  // namespace pellmoor
