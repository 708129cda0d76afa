/*
 * Simulates and draws two scene effects, short-lived particle quads and a ribbon behind a moving
 * object. An emitter keeps its live particles packed in the first alive_ slots of a fixed array:
 * emission appends at the end, Advance() ages and removes them, and Collect() turns each into a
 * draw command. Play() only marks its first emission as due, so the code that reads or changes
 * particles calls Settle() first. A trail keeps world positions in a ring buffer, filled by
 * Sample() and read from oldest to newest by its own Collect().
 */
#include "platform/engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"

namespace pellmoor {
namespace {

constexpr int kMaxCapacity = 4096;
constexpr int kDefaultCapacity = 32;

// Each emitter draws from its own small generator, so effects never move the game's one random source
// (a seeded run plays the same whether or not its effects are drawn).
std::uint32_t NextSeed() {
  static std::uint32_t counter = 0x2545F491u;
  counter = counter * 1664525u + 1013904223u;
  // The generator in Random01() would stay at 0 for ever if it started there, so the lowest bit is
  // forced on. Only the returned seed is changed; the counter keeps its own sequence.
  return counter | 1u;
}

// Takes one number as a range with equal ends, or a pair in the order written. The ends are not
// sorted, so a pair may run downwards, which Trail::Configure() uses for its widths. Indexing the
// list relies on Fail() not returning.
FloatRange ReadRange(const Props& props, std::string_view key, FloatRange fallback) {
  const nlohmann::json* v = props.Find(key);
  if (!v) return fallback;
  if (v->is_number()) {
    const float f = v->get<float>();
    return {f, f};
  }
  const std::vector<float> list = props.FloatList(key);
  if (list.size() != 2) props.Fail(key, "must be a number or [min, max]");
  return {list[0], list[1]};
}

Vec2 ReadVec2(const Props& props, std::string_view key, Vec2 fallback) {
  return props.Vector(key, {fallback.x, fallback.y, 0}).XY();
}

void ReadCurve(const Props& props, std::string_view key, LifeCurve<float>& curve) {
  if (!props.Has(key)) return;
  const std::vector<float> list = props.FloatList(key);
  if (list.empty() || list.size() > LifeCurve<float>::kMaxKeys) props.Fail(key, "must list 1 to 4 numbers");
  // Keys past the new count keep their old values, which Sample() does not read.
  curve.count = static_cast<int>(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) curve.keys[i] = list[i];
}

void ReadCurve(const Props& props, std::string_view key, LifeCurve<Color>& curve) {
  const nlohmann::json* v = props.Find(key);
  if (!v) return;
  if (!v->is_array() || v->empty() || v->size() > LifeCurve<Color>::kMaxKeys)
    props.Fail(key, "must list 1 to 4 colours");
  curve.count = static_cast<int>(v->size());
  // Each key reads like any colour property.
  for (std::size_t i = 0; i < v->size(); ++i) curve.keys[i] = props.ColorOf((*v)[i], key);
}

std::vector<PictureId> ReadPictures(const Props& props, Resources& resources) {
  std::vector<PictureId> out;
  if (props.Has("picture")) {
    const std::string path = props.Text("picture");
    if (!path.empty()) out.push_back(resources.LoadPicture(path));
  }
  if (props.Has("pictures"))
    for (const std::string& path : props.TextList("pictures")) out.push_back(resources.LoadPicture(path));
  // Ids of 0 are dropped, so the frame count in Collect() covers only pictures that can be drawn.
  std::erase(out, PictureId{0});
  return out;
}

Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
float Mix(float a, float b, float t) { return Lerp(a, b, t); }

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Gives degrees, counter-clockwise from +x; a zero vector gives 0.
float AngleOf(Vec2 v) { return std::atan2(v.y, v.x) / kDegToRad; }

}  // namespace

template <class T>
T LifeCurve<T>::Sample(float t) const {
  if (count <= 1) return keys[0];
  // With 3 keys and t = 0.75, x is 1.5, so the result lies halfway between keys 1 and 2. At t = 1,
  // x is 2 but i is held at 1, which gives key 2 exactly without reading past the end.
  const float x = Clamp01(t) * static_cast<float>(count - 1);
  const int i = std::min(static_cast<int>(x), count - 2);
  return Mix(keys[i], keys[i + 1], x - static_cast<float>(i));
}

// The body of Sample() is in this source file, so other files link against these two
// instantiations. Another key type needs its own line here and a Mix() overload.
template struct LifeCurve<float>;
template struct LifeCurve<Color>;

// ---------------------------------------------------------------------------------------------------
// ParticleEmitter

ParticleEmitter::ParticleEmitter() : rng_(NextSeed()) {
  // A float key starts at 0, which would give every particle no size and make Collect() skip it.
  sizeOverLife.keys[0] = 1;
  colorOverLife.keys[0] = Color{};
  // The storage comes with the configuration (or the first activation): one block of the size asked for.
}

void ParticleEmitter::SetCapacity(int capacity) {
  // Particles already due are spawned under the old capacity, as if Play() had emitted them
  // itself.
  Settle();
  const auto n = static_cast<std::size_t>(std::clamp(capacity, 1, kMaxCapacity));
  if (n != particles_.size()) std::vector<Particle>(n).swap(particles_);
  alive_ = std::min(alive_, Capacity());
}

void ParticleEmitter::EnsureStorage() {
  if (particles_.empty()) SetCapacity(kDefaultCapacity);
}

void ParticleEmitter::SetPictureId(PictureId p) {
  // Replaces a whole flipbook by one picture. An id of 0 leaves the list empty, which draws plain
  // quads.
  pictures.clear();
  missingPictures_ = false;
  if (p) pictures.push_back(p);
}

// An emitter's settings as one node of a kept document leaves a new emitter.
struct ParticleEmitter::Configured {
  ParticleSettings settings;
  int capacity = 0;
  bool missingPictures = false;
  bool seeded = false;
  std::uint32_t seed = 1;
};

void ParticleEmitter::Configure(const Props& props) {
  Drawable::Configure(props);
  // Every copy of an effect template is set up by the same nodes (a pool of thirty sparks, built again at
  // each retry): a new emitter takes what the node gave the first one instead of reading it again.
  const bool fresh = !configured_;
  // Later calls read the node on top of the emitter's current values, because absent properties
  // keep what is set. Neither taking nor keeping a shared copy would be right for them.
  configured_ = true;
  Resources& resources = GetEngine().GetResources();
  const bool keep = fresh && props.Document();
  if (keep) {
    if (const Configured* known = resources.Derived<Configured>(&props.Json())) {
      // Copies the whole settings base at once, so a new field in ParticleSettings is carried
      // along by itself. State that ReadSettings() sets outside that base has to be added to
      // Configured by hand.
      static_cast<ParticleSettings&>(*this) = known->settings;
      SetCapacity(known->capacity);
      missingPictures_ = known->missingPictures;
      // Only a seed named in the node is shared. Otherwise each copy keeps the seed from its
      // constructor, so copies of one effect do not all look alike.
      if (known->seeded) rng_ = known->seed;
      return;
    }
  }
  ReadSettings(props);
  EnsureStorage();
  if (keep)
    resources.KeepDerived(*props.Document(), &props.Json(),
                          Configured{static_cast<const ParticleSettings&>(*this), Capacity(),
                                     missingPictures_, props.Has("seed"), rng_});
}

void ParticleEmitter::ReadSettings(const Props& props) {
  if (props.Has("capacity")) SetCapacity(props.Int("capacity"));
  // Each property falls back to its present value, so a node changes only what it names.
  burst = std::max(0, props.Int("burst", burst));
  burstCount = std::max(1, props.Int("burstCount", burstCount));
  burstInterval = std::max(0.0f, props.Float("burstInterval", burstInterval));
  rate = std::max(0.0f, props.Float("rate", rate));
  duration = std::max(0.0f, props.Float("duration", duration));
  delay = std::max(0.0f, props.Float("delay", delay));
  loop = props.Bool("loop", loop);
  playOnActivate = props.Bool("playOnActivate", playOnActivate);
  if (props.Has("shape")) {
    const std::string s = props.Text("shape");
    if (s == "point")
      shape = Shape::Point;
    else if (s == "circle")
      shape = Shape::Circle;
    else if (s == "line")
      shape = Shape::Line;
    else if (s == "bolt")
      shape = Shape::Bolt;
    else
      props.Fail("shape", "must be point, circle, line or bolt");
  }
  offset = ReadVec2(props, "offset", offset);
  radius = props.Float("radius", radius);
  from = ReadVec2(props, "from", from);
  to = ReadVec2(props, "to", to);
  jitter = props.Float("jitter", jitter);
  lifetime = ReadRange(props, "lifetime", lifetime);
  // Both ends are tested because the pair may run downwards. Collect() divides by the life picked
  // from this range.
  if (lifetime.min <= 0 || lifetime.max <= 0) props.Fail("lifetime", "must be above 0");
  speed = ReadRange(props, "speed", speed);
  direction = props.Float("direction", direction);
  spread = props.Float("spread", spread);
  gravity = ReadVec2(props, "gravity", gravity);
  drag = std::max(0.0f, props.Float("drag", drag));
  size = ReadRange(props, "size", size);
  rotation = ReadRange(props, "rotation", rotation);
  spin = ReadRange(props, "spin", spin);
  stretch = props.Float("stretch", stretch);
  aspect = props.Float("aspect", aspect);
  depth = props.Float("depth", depth);
  ReadCurve(props, "sizeOverLife", sizeOverLife);
  ReadCurve(props, "colors", colorOverLife);
  tint = props.ColorValue("color", tint);
  if (props.Has("picture") || props.Has("pictures")) {
    pictures = ReadPictures(props, GetEngine().GetResources());
    // A flipbook whose pictures are all missing (logged) would be a big plain square: it draws nothing.
    missingPictures_ =
        pictures.empty() && (!props.Text("picture").empty() || !props.TextList("pictures").empty());
  }
  if (props.Has("seed")) Seed(static_cast<std::uint32_t>(props.Long("seed")));
}

void ParticleEmitter::OnActivate() {
  EnsureStorage();
  // Clearing comes before Play(), since Clear() also settles, and would spawn and discard the new
  // play's first particles.
  Clear();
  emitting_ = false;
  if (playOnActivate) Play();
}

void ParticleEmitter::OnDeactivate() {
  // Put away before anything was seen: what was due is dropped, not spawned and cleared.
  firstEmissionDue_ = false;
  alive_ = 0;
  emitting_ = false;
}

float ParticleEmitter::Random01() {
  // xorshift32: fast, no state beyond one word, good enough for sparks.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits give 0 to 16777215, so the result runs from 0 to 1 with both ends possible.
  return static_cast<float>(rng_ >> 8) * (1.0f / 16777215.0f);
}

void ParticleEmitter::Play() {
  EnsureStorage();
  Settle();  // a play before this one still spawns what it made due
  emitting_ = true;
  // These three values are what RunEmission() works from, so an earlier play has to be settled
  // before they are reset.
  elapsed_ = 0;
  burstsDone_ = 0;
  streamCarry_ = 0;
  // What is due at once appears on the frame the effect is played, not one frame later (see Settle).
  firstEmissionDue_ = true;
}

void ParticleEmitter::Emit(int count) {
  EnsureStorage();
  // When RunEmission() calls this from inside Settle(), the due flag is already down, so this call
  // returns at once instead of recursing.
  Settle();
  if (shape == Shape::Bolt) {
    // A bolt takes its number of segments from `burst`, not from `count`.
    EmitBolt();
    return;
  }
  for (int i = 0; i < count && alive_ < Capacity(); ++i) Spawn();
}

// The caller must have checked that a slot is free. The random draws happen in a fixed order, so
// moving or adding one changes how every seeded effect looks.
void ParticleEmitter::Spawn() {
  Particle& p = particles_[static_cast<std::size_t>(alive_++)];
  Vec2 at = offset;
  switch (shape) {
    case Shape::Circle: {
      const float a = Random01() * 2 * kPi;
      // The square root spreads points evenly over the area: a draw of 0.25 gives half the radius,
      // and the inner half holds a quarter of the circle.
      const float r = radius * std::sqrt(Random01());
      at += Vec2{std::cos(a) * r, std::sin(a) * r};
      break;
    }
    case Shape::Line:
      at += from + (to - from) * Random01();
      break;
    default:
      break;
  }
  // The cone is centred on `direction`: 90 with a spread of 60 gives angles from 60 to 120
  // degrees.
  const float angle = (direction + (Random01() - 0.5f) * spread) * kDegToRad;
  const float v = Pick(speed);
  p.position = at;
  p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
  p.age = 0;
  p.life = std::max(0.001f, Pick(lifetime));
  p.size = Pick(size);
  p.rotation = Pick(rotation);
  p.spin = Pick(spin);
  // Slots are reused, and a length left by a bolt segment would make Collect() draw this particle
  // as a bar.
  p.length = 0;
}

void ParticleEmitter::EmitBolt() {
  // A zigzag from `from` to `to`: one particle per segment, each drawn as a bar along its segment.
  const int segments = std::min(std::max(1, burst), Capacity() - alive_);
  if (segments <= 0) return;
  const Vec2 a = offset + from, b = offset + to;
  const Vec2 along = b - a;
  const float len = along.Length();
  // Unit vector at right angles to the bolt; when both ends coincide a fixed one avoids dividing
  // by zero.
  const Vec2 side = len > 0 ? Vec2{-along.y / len, along.x / len} : Vec2{1, 0};
  Vec2 prev = a;
  // One life for all segments, so the bolt disappears as a whole.
  const float life = std::max(0.001f, Pick(lifetime));
  for (int i = 1; i <= segments; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(segments);
    Vec2 next = a + along * t;
    // Only inner points wander, by up to `jitter` to either side; the last one stays on the end
    // point.
    if (i < segments) next += side * ((Random01() * 2 - 1) * jitter);
    Particle& p = particles_[static_cast<std::size_t>(alive_++)];
    const Vec2 d = next - prev;
    p.position = (prev + next) * 0.5f;
    p.velocity = {};
    p.age = 0;
    p.life = life;
    p.size = Pick(size);
    p.rotation = AngleOf(d);
    p.spin = 0;
    p.length = d.Length();
    prev = next;
  }
}

// Settle() calls this with -1 and 0, which with a delay of 0 or more leaves the stream no time and
// fires only a burst due at time 0.
void ParticleEmitter::RunEmission(float before, float now) {
  // The stream over the part of (before, now] that lies inside its window (all of it when looping).
  if (rate > 0) {
    const float start = std::max(before, delay);
    const float end = loop ? now : std::min(now, delay + duration);
    if (end > start) {
      // The fraction of a particle is carried over: a rate of 25 over 0.05 seconds gives 1.25, so
      // one spawns and 0.25 waits. Particles that find no free slot are dropped, not owed.
      streamCarry_ += rate * (end - start);
      const int n = static_cast<int>(streamCarry_);
      streamCarry_ -= static_cast<float>(n);
      for (int i = 0; i < n && alive_ < Capacity(); ++i) Spawn();
    }
  }
  const float lastBurst = delay + static_cast<float>(burstCount - 1) * burstInterval;
  if (loop) {
    // A new period starts its bursts over, in the frame it begins.
    const float period = std::max(duration, lastBurst + 0.001f);
    if (now >= period) {
      now -= period;
      elapsed_ = now;
      burstsDone_ = 0;
    }
  }
  // Bursts due by `now`.
  while (burstsDone_ < burstCount && now >= delay + static_cast<float>(burstsDone_) * burstInterval) {
    if (burst > 0) Emit(burst);
    ++burstsDone_;
  }
  if (!loop && burstsDone_ >= burstCount && now >= delay + duration) emitting_ = false;
}

void ParticleEmitter::Advance(float seconds) {
  Settle();
  if (seconds <= 0) return;
  // A drag of 2 over 0.05 seconds keeps 0.9 of the velocity. The floor at 0 makes a long step stop
  // the particle instead of reversing it.
  const float damping = std::max(0.0f, 1 - drag * seconds);
  for (int i = 0; i < alive_;) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    p.age += seconds;
    if (p.age >= p.life) {
      // The last live particle fills the gap, and i stays put so that this one is stepped too.
      // Particles therefore do not keep their spawn order.
      p = particles_[static_cast<std::size_t>(--alive_)];
      continue;
    }
    p.velocity += gravity * seconds;
    p.velocity *= damping;
    p.position += p.velocity * seconds;
    p.rotation += p.spin * seconds;
    ++i;
  }
  // Emission follows the movement, so particles spawned here start at age 0 and are first moved by
  // the next step.
  if (emitting_) {
    const float before = elapsed_;
    elapsed_ += seconds;
    RunEmission(before, elapsed_);
  }
}

void ParticleEmitter::OnFrame(float step) { Advance(step); }

void ParticleEmitter::Collect(DrawList& list) {
  Settle();
  if (!Visible() || alive_ == 0 || tint.a <= 0 || missingPictures_) return;
  // The object's transform once for all particles.
  const SceneObject& o = Object();
  const Vec3 scale = o.LossyScale();
  const float objectRotation = o.Rotation();
  const Vec3 origin = o.Position();
  const float cosR = std::cos(objectRotation * kDegToRad), sinR = std::sin(objectRotation * kDegToRad);
  const float z = origin.z + depth * scale.z;
  const std::size_t frames = pictures.size();
  for (int i = 0; i < alive_; ++i) {
    const Particle& p = particles_[static_cast<std::size_t>(i)];
    const float t = p.age / p.life;
    const Color c = Times(colorOverLife.Sample(t), tint);
    if (c.a <= 0) continue;
    const float s = p.size * sizeOverLife.Sample(t);
    if (s <= 0) continue;
    float width = s * aspect;
    float angle = p.rotation;
    if (p.length > 0) {
      width = p.length + s * 0.5f;  // bolt segments overlap a little so the joints show no gaps
    } else if (stretch > 0) {
      const float v = p.velocity.Length();
      // A speed of 200 with a stretch of 0.05 adds 10 units of width, turned along the motion. A
      // particle at rest keeps its own rotation.
      width += stretch * v;
      if (v > 0) angle = AngleOf(p.velocity);
    }
    const float lx = p.position.x * scale.x, ly = p.position.y * scale.y;
    // Scale, then rotate, then move: with scale 2 and a quarter turn, the local point (3, 0) lands
    // 6 units above the origin.
    const Vec3 centre{origin.x + lx * cosR - ly * sinR, origin.y + lx * sinR + ly * cosR, z};
    DrawCommand& d = list.Add();
    d.pass = DrawPass::World;
    d.depthMajor = -z;
    d.center = WorldToPixels(centre);
    d.size = {width * scale.x * kPixelsPerWorldUnit, s * scale.y * kPixelsPerWorldUnit};
    d.rotation = objectRotation + angle;
    d.color = c;
    if (frames) {
      // With 4 frames and t = 0.6 the index is 2; the minimum keeps it on the last frame should t
      // round up to 1.
      const std::size_t f = std::min(frames - 1, static_cast<std::size_t>(t * static_cast<float>(frames)));
      d.kind = DrawKind::Picture;
      d.picture = pictures[f];
    } else {
      d.kind = DrawKind::Rect;
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Trail

Trail::Trail() {
  colorOverLife.count = 2;
  colorOverLife.keys[0] = Color{1, 1, 1, 1};
  colorOverLife.keys[1] = Color{1, 1, 1, 0};
  points_.resize(32);
}

void Trail::SetCapacity(int capacity) {
  points_.resize(static_cast<std::size_t>(std::clamp(capacity, 2, kMaxCapacity)));
  // head_ and the wrap-around depend on the capacity, so old points cannot be kept across a
  // change.
  Clear();
}

void Trail::Configure(const Props& props) {
  Drawable::Configure(props);
  if (props.Has("capacity")) SetCapacity(props.Int("capacity"));
  time = props.Float("time", time);
  minDistance = std::max(0.0f, props.Float("minDistance", minDistance));
  if (props.Has("width")) {
    // Here the pair means head and tail, not smallest and largest: [14, 0] narrows towards the
    // tail, and a single number gives an even ribbon.
    const FloatRange w = ReadRange(props, "width", {widthStart, widthEnd});
    widthStart = w.min;
    widthEnd = w.max;
  }
  depth = props.Float("depth", depth);
  ReadCurve(props, "colors", colorOverLife);
  tint_ = props.ColorValue("color", tint_);
  if (props.Has("picture")) {
    const std::string path = props.Text("picture");
    picture = path.empty() ? 0 : GetEngine().GetResources().LoadPicture(path);
  }
}

const Trail::Point& Trail::At(int i) const {
  // With capacity 32 and head_ at 30, point 5 is in slot 3. The capacity is at least 2, so the
  // modulo never divides by zero.
  return points_[static_cast<std::size_t>((head_ + i) % Capacity())];
}

void Trail::Expire(double now) {
  // Points are stored in order of birth, so the first one young enough ends the search.
  while (count_ > 0 && now - At(0).born > time) {
    head_ = (head_ + 1) % Capacity();
    --count_;
  }
}

void Trail::Sample() {
  if (time < 0) {
    Clear();
    return;
  }
  const double now = GetEngine().GetTime().GameTime();
  Expire(now);
  const Vec3 here = Object().Position();
  if (count_ > 0) {
    const Vec3 last = At(count_ - 1).position;
    // The distance is set in local units but points are in world space: 2 units at scale 0.5 means
    // a move of 1.
    const float worldStep = minDistance * std::fabs(Object().LossyScale().x);
    if ((here - last).Length() < worldStep) return;
  }
  // A capacity too small for the speed shortens the ribbon, because points go before their time is
  // up.
  if (count_ == Capacity()) {  // full: the oldest point makes room
    head_ = (head_ + 1) % Capacity();
    --count_;
  }
  Point& p = points_[static_cast<std::size_t>((head_ + count_) % Capacity())];
  p.position = here;
  p.born = now;
  ++count_;
}

void Trail::OnLateFrame(float) { Sample(); }

void Trail::Collect(DrawList& list) {
  if (!Visible() || time < 0 || count_ == 0 || tint_.a <= 0) return;
  const double now = GetEngine().GetTime().GameTime();
  const float scale = std::fabs(Object().LossyScale().y);
  const Vec3 head = Object().Position();
  // A `time` of 0 is allowed, so this keeps the age division from dividing by zero.
  const float life = time > 0 ? time : 1e-3f;
  // Segments from the oldest point to the object's current place; each takes the age of its newer end.
  for (int i = 0; i < count_; ++i) {
    const Vec3 a = At(i).position;
    const bool last = i + 1 == count_;
    const Vec3 b = last ? head : At(i + 1).position;
    // The newest segment ends at the object itself and has age 0, so it takes the first colour and
    // the head width. It joins the ribbon to the object even when the last move was too short to
    // record.
    const double bornB = last ? now : At(i + 1).born;
    const float age = Clamp01(static_cast<float>(now - bornB) / life);
    const Vec3 d = b - a;
    const float len = Vec2{d.x, d.y}.Length();
    // Length is measured in x and y only, so a move purely in depth draws nothing.
    if (len <= 0) continue;
    const Color c = Times(colorOverLife.Sample(age), tint_);
    const float w = Lerp(widthStart, widthEnd, age) * scale;
    if (c.a <= 0 || w <= 0) continue;
    const Vec3 mid = (a + b) * 0.5f;
    DrawCommand& cmd = list.Add();
    cmd.kind = picture ? DrawKind::Picture : DrawKind::Rect;
    cmd.pass = DrawPass::World;
    cmd.depthMajor = -(mid.z + depth * std::fabs(Object().LossyScale().z));
    cmd.center = WorldToPixels(mid);
    // Half a width of extra length, a quarter at each end, covers the joints between segments.
    cmd.size = {(len + w * 0.5f) * kPixelsPerWorldUnit, w * kPixelsPerWorldUnit};
    cmd.rotation = AngleOf({d.x, d.y});
    cmd.color = c;
    cmd.picture = picture;
  }
}

}  // namespace pellmoor
