/*
 * Plays keyframed clips on scene objects. Configure turns JSON into clips whose keys and events
 * are sorted by time, and Play, Sample and OnFrame move one current clip along. On a frame,
 * OnFrame works out the new time, fires the events passed on the way, then lets Apply write the
 * track values to their targets. playing_ points into clips_ and is null when nothing runs. An
 * event's binding can start or stop a clip, so playing_ is compared again after each call.
 */
#include "platform/engine/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace pellmoor {
namespace {
// How many numbers follow the time in a key. Key::v has four slots, so no property may need more.
int Width(Animator::Property p) {
  switch (p) {
    case Animator::Property::Position:
    case Animator::Property::Scale:
      return 3;
    case Animator::Property::Color:
      return 4;
    default:
      return 1;
  }
}
}  // namespace

void Animator::Configure(const Props& props) {
  speed_ = props.Float("speed", speed_);
  ignoreTimeScale = props.Bool("ignoreTimeScale", ignoreTimeScale);
  autoPlay_ = props.Text("play", autoPlay_);
  const nlohmann::json* clips = props.Find("clips");
  if (!clips) return;
  if (!clips->is_object()) props.Fail("clips", "expected an object of clip name to clip");
  for (auto it = clips->begin(); it != clips->end(); ++it) {
    const std::string key = "clips/" + it.key();
    const auto& c = *it;
    if (!c.is_object()) props.Fail(key, "a clip must be an object");
    Clip clip;
    clip.name = it.key();
    clip.length = c.value("length", 1.0f);
    clip.loop = c.value("loop", false);
    // NormalizedTime divides by the length and OnFrame takes a remainder by it, so zero must not
    // get through.
    if (clip.length <= 0) props.Fail(key, "a clip needs a positive length");
    if (auto tr = c.find("tracks"); tr != c.end()) {
      if (!tr->is_array()) props.Fail(key, "'tracks' must be a list");
      for (const auto& t : *tr) {
        Track track;
        track.target = props.ResolvePath(t.value("path", std::string(".")), key);
        const std::string prop = t.value("property", std::string());
        static const std::pair<const char*, Property> names[] = {
            {"position", Property::Position}, {"scale", Property::Scale}, {"rotation", Property::Rotation},
            {"color", Property::Color},       {"alpha", Property::Alpha}, {"picture", Property::Picture},
            {"active", Property::Active}};
        bool known = false;
        for (const auto& [n, p] : names)
          if (prop == n) {
            track.property = p;
            known = true;
          }
        if (!known) props.Fail(key, "unknown track property '" + prop + "'");
        if (auto pics = t.find("pictures"); pics != t.end())
          for (const auto& p : *pics)
            track.pictures.push_back(GetEngine().GetResources().LoadPicture(p.get<std::string>()));
        const int width = Width(track.property);
        for (const auto& k : t.at("keys")) {
          // A position key needs 4 numbers, the time and x, y, z; an alpha key needs 2. Numbers
          // past the width are ignored.
          if (!k.is_array() || static_cast<int>(k.size()) < 1 + width)
            props.Fail(key, "a key is [time, value...] with " + std::to_string(width) + " value(s)");
          Key key2;
          key2.time = k[0].get<float>();
          for (int i = 0; i < width; ++i) key2.v[i] = k[static_cast<std::size_t>(i) + 1].get<float>();
          if (track.property == Property::Color && k.size() == 4) key2.v[3] = 1;
          track.keys.push_back(key2);
        }
        // Apply looks for the first key not before t, which needs the keys in time order.
        std::sort(track.keys.begin(), track.keys.end(),
                  [](const Key& a, const Key& b) { return a.time < b.time; });
        // Apply reads the first and last key without checking that there are any.
        if (track.keys.empty()) props.Fail(key, "a track needs keys");
        clip.tracks.push_back(std::move(track));
      }
    }
    if (auto ev = c.find("events"); ev != c.end()) {
      for (const auto& e : *ev) {
        Event event;
        event.time = e.value("time", 0.0f);
        event.binding = props.ResolveBinding(e.value("call", std::string()), key);
        clip.events.push_back(event);
      }
      std::sort(clip.events.begin(), clip.events.end(),
                [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    // A clip with a known name replaces the old one in place, so configuring again changes only
    // the clips it lists.
    if (auto* existing = const_cast<Clip*>(FindClip(clip.name)))
      *existing = std::move(clip);
    else
      clips_.push_back(std::move(clip));
  }
  // Adding to clips_ can move its elements, which would leave playing_ dangling.
  playing_ = nullptr;
}

void Animator::OnStart() {
  // A clip already playing by now is not replaced by the automatic one.
  if (!autoPlay_.empty() && !playing_) Play(autoPlay_);
}

const Animator::Clip* Animator::FindClip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

void Animator::Play(std::string_view clip) {
  // An unknown name also ends the current clip, and the targets keep their last values.
  playing_ = FindClip(clip);
  if (!playing_) return;
  time_ = speed_ < 0 ? playing_->length : 0;
  Apply(*playing_, time_);
  // An event at the very start fires when the clip starts forwards.
  if (speed_ >= 0) FireEvents(*playing_, -1, 0);
}

void Animator::Stop() { playing_ = nullptr; }

float Animator::NormalizedTime() const { return playing_ ? time_ / playing_->length : 0; }

void Animator::SetNormalizedTime(float t) {
  if (playing_) Sample(t * playing_->length);
}

void Animator::Sample(float seconds) {
  if (!playing_) return;
  // Times outside the clip stop at its ends: with a length of 2, a normalised time of 1.5 asks for
  // 3 and gets 2.
  time_ = std::clamp(seconds, 0.0f, playing_->length);
  Apply(*playing_, time_);
}

void Animator::OnFrame(float step) {
  if (!playing_) return;
  const float dt = (ignoreTimeScale ? GetEngine().GetTime().RealFrameStep() : step) * speed_;
  if (dt == 0) return;
  const Clip* clip = playing_;
  const float from = time_;
  float to = time_ + dt;
  bool finished = false;
  if (clip->loop) {
    // A wrapping step fires in two parts. With length 1, from 0.9 and a step of 0.3, to is 1.2:
    // events in (0.9, 1] fire first, then the time wraps to 0.2 and (-1, 0.2] fires, where -1 lets
    // an event at 0 through.
    FireEvents(*clip, from, std::clamp(to, 0.0f, clip->length));
    if (to > clip->length) {
      to = std::fmod(to, clip->length);
      FireEvents(*clip, -1, to);
    } else if (to < 0) {
      // From 0.1 with a step of -0.35, to is -0.25 and wraps to 0.75. Starting at length + 1
      // includes an event at the very end, as the upper bound is exclusive.
      to = clip->length + std::fmod(to, clip->length);
      FireEvents(*clip, clip->length + 1, to);
    }
  } else {
    if (to >= clip->length) {
      to = clip->length;
      finished = speed_ > 0;
    } else if (to <= 0) {
      to = 0;
      finished = speed_ < 0;
    }
    FireEvents(*clip, from, to);
  }
  if (playing_ != clip) return;  // an event started another clip
  time_ = to;
  Apply(*clip, time_);
  // Cleared after Apply, so the targets receive the final values and keep them.
  if (finished) playing_ = nullptr;
}

void Animator::FireEvents(const Clip& clip, float from, float to) {
  // Events in (from, to] forwards, [to, from) backwards.
  for (const Event& e : clip.events) {
    const bool crossed = from < to ? (e.time > from && e.time <= to) : (e.time < from && e.time >= to);
    if (crossed) {
      e.binding.Call();
      // The call may have stopped this clip or started another, and its remaining events must then
      // not fire.
      if (playing_ != &clip) return;
    }
  }
}

void Animator::Apply(const Clip& clip, float t) {
  for (const Track& tr : clip.tracks) {
    const auto& keys = tr.keys;
    float v[4];
    const bool stepped = tr.property == Property::Picture || tr.property == Property::Active;
    // Outside its keys a track holds the value of the nearest one.
    if (t <= keys.front().time) {
      std::copy(keys.front().v, keys.front().v + 4, v);
    } else if (t >= keys.back().time) {
      std::copy(keys.back().v, keys.back().v + 4, v);
    } else {
      std::size_t i = 1;
      while (i < keys.size() && keys[i].time < t) ++i;
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      // Keys of 1 at time 0 and 1.2 at 0.5 give u = 0.5 and a value of 1.1 at t = 0.25. For
      // picture and active u stays 0, so the earlier key's value holds and no in-between index or
      // flag arises.
      const float u = stepped || b.time == a.time ? 0 : (t - a.time) / (b.time - a.time);
      for (int k = 0; k < 4; ++k) v[k] = Lerp(a.v[k], b.v[k], u);
    }
    SceneObject& o = *tr.target;
    switch (tr.property) {
      case Property::Position:
        o.SetLocalPosition({v[0], v[1], v[2]});
        break;
      case Property::Scale:
        o.SetLocalScale({v[0], v[1], v[2]});
        break;
      case Property::Rotation:
        o.SetLocalRotation(v[0]);
        break;
      case Property::Color:
      case Property::Alpha:
        for (const auto& c : o.Components())
          if (auto* d = dynamic_cast<Drawable*>(c.get())) {
            // Read first because an alpha track changes only the alpha and must keep the other
            // three parts.
            Color col = d->GetColor();
            if (tr.property == Property::Color)
              col = {v[0], v[1], v[2], v[3]};
            else
              col.a = v[0];
            d->SetColor(col);
          }
        break;
      case Property::Picture: {
        // Negative values become 0, since converting one to an unsigned index is undefined. An
        // index past the list leaves the picture as it is.
        const auto idx = static_cast<std::size_t>(std::max(0.0f, v[0]));
        if (idx < tr.pictures.size())
          for (const auto& c : o.Components())
            if (auto* d = dynamic_cast<Drawable*>(c.get())) d->SetPictureId(tr.pictures[idx]);
        break;
      }
      case Property::Active:
        o.SetActive(v[0] >= 0.5f);
        break;
    }
  }
}

}  // namespace pellmoor
