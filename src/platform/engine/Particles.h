// Particle and trail stand-ins for effect templates: small quads drawn through the draw list like
// QuadRenderer, simulated in the emitter's own local units (under the play area's object pool these are
// virtual pixels) so a template is authored once and scales with its object. Storage is fixed when the
// component is configured, so playing, emitting and drawing allocate nothing.
//
//   { "type": "ParticleEmitter", "capacity": 24, "burst": 16, "lifetime": [0.3, 0.5], "speed": [200, 420],
//     "direction": 90, "spread": 360, "gravity": [0, -900], "size": [6, 10], "sizeOverLife": [1, 0],
//     "colors": ["#FFFFFFFF", "#FFE060FF", "#FF802000"], "pictures": ["texture/effect/FX_Attack_1"] }
//
//   { "type": "Trail", "time": 0.25, "width": [14, 0], "colors": ["#FFFFFFFF", "#60C0FF00"] }
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Render.h"

namespace pellmoor {

// A number picked at random between two ends (both included) for each particle.
struct FloatRange {
  float min = 0, max = 0;
};

// Up to four evenly spaced keys sampled over a particle's or a trail point's life.
template <class T>
struct LifeCurve {
  static constexpr int kMaxKeys = 4;
  T keys[kMaxKeys]{};
  int count = 1;
  T Sample(float t) const;
};

// What an emitter is set to, named as the scene-file properties. Sizes, speeds and positions are local
// units; times are seconds of game time (effects slow down with the game and stand still while it is
// frozen).
struct ParticleSettings {
  enum class Shape : std::uint8_t { Point, Circle, Line, Bolt };

  int burst = 0;               // particles at each burst (bolt: segments of the zigzag)
  int burstCount = 1;          // bursts per play
  float burstInterval = 0.1f;  // seconds between bursts
  float rate = 0;              // particles per second while streaming
  float duration = 0;          // seconds of streaming after the delay (with `loop`, the period)
  float delay = 0;             // seconds from play to the first emission
  bool loop = false;
  bool playOnActivate = true;
  Shape shape = Shape::Point;
  Vec2 offset;                // centre of the spawn shape
  float radius = 0;           // circle
  Vec2 from{0, 0}, to{0, 0};  // line and bolt ends, relative to `offset`
  float jitter = 0;           // bolt: sideways wander of the zigzag's inner points
  FloatRange lifetime{0.5f, 0.5f};
  FloatRange speed{0, 0};
  float direction = 90;  // degrees; 0 is +x, 90 is up
  float spread = 360;    // width of the cone of directions, degrees
  Vec2 gravity;          // local units per second squared
  float drag = 0;        // velocity falls by this share per second
  FloatRange size{8, 8};
  FloatRange rotation{0, 0};
  FloatRange spin{0, 0};
  float stretch = 0;  // extra length along the motion, per unit of speed (streaks)
  float aspect = 1;   // width / height of each quad
  float depth = 0;    // added to the object's z (negative is nearer)
  LifeCurve<float> sizeOverLife;
  LifeCurve<Color> colorOverLife;
  Color tint;  // multiplies every particle's colour; blinking and animation set it
  // One picture, or frames shown one after another over each particle's life; none draws plain quads.
  // When every picture named in the scene file is missing, the emitter draws nothing.
  std::vector<PictureId> pictures;
};

class ParticleEmitter : public Drawable, public ParticleSettings {
 public:
  struct Particle {
    Vec2 position;  // local units of the emitter's object
    Vec2 velocity;  // local units per second
    float age = 0;
    float life = 1;
    float size = 1;
    float rotation = 0;  // degrees, on top of the object's rotation
    float spin = 0;      // degrees per second
    float length = 0;    // bolt segments: length along the rotation
  };

  ParticleEmitter();
  void Configure(const Props& props) override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnFrame(float step) override;
  void Collect(DrawList& list) override;
  Color GetColor() const override { return tint; }
  void SetColor(Color c) override { tint = c; }
  void SetPictureId(PictureId p) override;

  // Starts the bursts and the stream from the beginning; particles already alive go on.
  void Play();
  // Ends emission; alive particles live out their lives.
  void Stop() {
    Settle();
    emitting_ = false;
  }
  // Removes every particle at once.
  void Clear() {
    Settle();
    alive_ = 0;
  }
  // Spawns `count` particles now (as many as fit).
  void Emit(int count);
  // Steps emission and particles by `seconds`; OnFrame calls it with the frame step.
  void Advance(float seconds);

  bool IsEmitting() const {
    Settled();
    return emitting_;
  }
  bool IsAlive() const {
    Settled();
    return emitting_ || alive_ > 0;
  }
  int AliveCount() const {
    Settled();
    return alive_;
  }
  int Capacity() const { return static_cast<int>(particles_.size()); }
  void SetCapacity(int capacity);
  const Particle& ParticleAt(int i) const {
    Settled();
    return particles_[static_cast<std::size_t>(i)];
  }
  void Seed(std::uint32_t seed) { rng_ = seed ? seed : 1; }

 private:
  struct Configured;
  void ReadSettings(const Props& props);
  void EnsureStorage();
  float Random01();
  float Pick(FloatRange r) { return r.min + (r.max - r.min) * Random01(); }
  void Spawn();
  void EmitBolt();
  void RunEmission(float from, float to);
  // What Play() makes due at once is emitted when the emitter is next stepped, drawn or asked about, so
  // a copy that is played and put away unseen (a pool filling up) spawns nothing. The result is the
  // same as emitting inside Play().
  void Settle() {
    if (!firstEmissionDue_) return;
    firstEmissionDue_ = false;
    RunEmission(-1, 0);
  }
  // Emitters are never made const, so the questions may settle first.
  void Settled() const { const_cast<ParticleEmitter*>(this)->Settle(); }

  std::vector<Particle> particles_;
  bool firstEmissionDue_ = false;
  int alive_ = 0;
  bool emitting_ = false;
  float elapsed_ = 0;
  int burstsDone_ = 0;
  float streamCarry_ = 0;
  std::uint32_t rng_ = 1;
  bool missingPictures_ = false;
  bool configured_ = false;
};

// A fading ribbon of quads behind a moving object. Points are kept in world space with their game-time
// birth; a point older than `time` is dropped. A `time` below 0 clears the trail and records nothing
// until it is set back (the reset a pooled effect gets before it goes back to its pool, so its next play
// does not draw a streak from the old place to the new one). Activation also starts a fresh trail.
class Trail : public Drawable {
 public:
  float time = 0.3f;      // seconds a point lives
  float minDistance = 2;  // local units the object moves before a new point is kept
  float widthStart = 8;   // local units at the head
  float widthEnd = 0;     // at the tail
  float depth = 0;
  LifeCurve<Color> colorOverLife;
  PictureId picture = 0;

  Trail();
  void Configure(const Props& props) override;
  void OnActivate() override { Clear(); }
  void OnLateFrame(float step) override;
  void Collect(DrawList& list) override;
  Color GetColor() const override { return tint_; }
  void SetColor(Color c) override { tint_ = c; }
  void SetPictureId(PictureId p) override { picture = p; }

  void Clear() {
    head_ = 0;
    count_ = 0;
  }
  int PointCount() const { return count_; }
  int Capacity() const { return static_cast<int>(points_.size()); }
  void SetCapacity(int capacity);
  // Records the object's position now (OnLateFrame does this every frame).
  void Sample();

 private:
  struct Point {
    Vec3 position;
    double born = 0;
  };
  const Point& At(int i) const;  // 0 is the oldest
  void Expire(double now);

  std::vector<Point> points_;
  int head_ = 0;  // index of the oldest point
  int count_ = 0;
  Color tint_;
};

}  // namespace pellmoor
