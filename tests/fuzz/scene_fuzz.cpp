// Arbitrary scene JSON loaded through the real registry (every component type the game registers) on the
// null back end, with the game's own templates under the source asset folder: a bad scene is a
// SceneError or another error the runner reports with exit code 1, never a crash.
#include <memory>
#include <stdexcept>

#include "FuzzSupport.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/NullBackend.h"
#include "platform/engine/Registry.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/sdl/SampleTypes.h"
#include "platform/ui/UiTypes.h"
#include "play/PlayTypes.h"

using namespace pellmoor;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SilenceLog();
  RegisterEngineTypes();
  RegisterUiTypes();
  RegisterSampleTypes();
  RegisterPlayTypes();
  SecurePrefs::InstallKeys();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemoryPrefStore store;
  SecurePrefs::SetStore(&store);
  NullRenderer renderer;
  NullAudio audio;
  NullEvents events;
  {
    EngineConfig config;
    config.assetRoot = PELLMOOR_SOURCE_ASSET_DIR;
    config.seed = 5;
    Engine engine(config, &renderer, &audio, &events);
    try {
      engine.Scenes().LoadFromText("Fuzz", std::string(fuzz::Text(data, size)), "scenes/Fuzz.json");
    } catch (const SceneError&) {
    } catch (const std::exception&) {
      // The runner reports any other error at start the same way (exit code 1).
    }
    engine.Shutdown();
  }
  SecurePrefs::SetStore(nullptr);
  return 0;
}
