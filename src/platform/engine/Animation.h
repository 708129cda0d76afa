// Named animation clips on an object: keyframed local position, scale, rotation, colour, alpha, picture and
// activity of the object or a child, with events that call named operations. Speed may be negative (the
// clip runs backwards); normalised time is 0 at the start and 1 at the end. Clips are data of the scene file:
//   { "type": "Animator", "play": "Idle", "clips": { "Idle": { "length": 1, "loop": true,
//       "tracks": [ { "path": ".", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 1.2, 1.2, 1]] } ],
//       "events": [ { "time": 0.5, "call": "GameManager.X" } ] } } }
// Properties: position, scale (x, y, z), rotation (degrees), color (r, g, b, a), alpha, picture (resource
// paths in "pictures", key values index them; stepped), active (0 or 1, stepped).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Props.h"
#include "platform/engine/Render.h"

namespace pellmoor {

class Animator : public Component {
 public:
  enum class Property : std::uint8_t { Position, Scale, Rotation, Color, Alpha, Picture, Active };
  struct Key {
    float time = 0;
    float v[4] = {0, 0, 0, 0};
  };
  struct Track {
    SceneObject* target = nullptr;
    Property property = Property::Position;
    std::vector<Key> keys;
    std::vector<PictureId> pictures;
  };
  struct Event {
    float time = 0;
    Binding binding;
  };
  struct Clip {
    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;
  };

  void Configure(const Props& props) override;
  void OnStart() override;
  void OnFrame(float step) override;

  // Starts a clip from its beginning (or from its end when the speed is negative).
  void Play(std::string_view clip);
  void Stop();
  bool IsPlaying() const { return playing_ != nullptr; }
  bool IsPlaying(std::string_view clip) const { return playing_ && playing_->name == clip; }
  bool HasClip(std::string_view clip) const { return FindClip(clip) != nullptr; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float NormalizedTime() const;
  void SetNormalizedTime(float t);
  // Jumps to a time of the current clip and applies it, without firing events.
  void Sample(float seconds);
  bool ignoreTimeScale = false;

 private:
  const Clip* FindClip(std::string_view name) const;
  void Apply(const Clip& clip, float t);
  void FireEvents(const Clip& clip, float from, float to);

  std::vector<Clip> clips_;
  const Clip* playing_ = nullptr;
  std::string autoPlay_;
  float time_ = 0;
  float speed_ = 1;
};

}  // namespace pellmoor
