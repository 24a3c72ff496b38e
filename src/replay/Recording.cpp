/*
 * Turns a Recording into a compressed byte block and back, and moves it to and from disk. encode
 * runs writeHeader, writeFrames and writePath into one Writer, deflates the result and puts a
 * fixed prefix in front; decode checks the prefix, inflates, and has the matching read functions
 * consume the body through one Reader. Body fields carry no names, so writer and reader must agree
 * on their order and conditions. Frames and path points are largely stored as changes from earlier
 * ones and can only be read from the start. writeFile goes through a temporary file and a rename.
 */
#include "replay/Recording.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace carpark::replay {

namespace {

constexpr char kMagic[8] = {'C', 'P', 'R', 'P', 'L', 'A', 'Y', 0x1a};
// Magic, one version byte and a four-byte body length: 13 bytes before the compressed data.
constexpr size_t kPrefix = sizeof(kMagic) + 1 + 4;
constexpr size_t kMaxString = 256;
constexpr size_t kMaxSaveValues = 100000;
// Frame lengths are kept in these ticks when they are whole ones (a window rounds its
// frames to them), which makes a minute of windowed play a few bytes a second.
constexpr double kTicksPerSecond = 1e4;
constexpr int64_t kInputSteps = static_cast<int64_t>(DriverInput::kSteps);

// Comparing bits rather than values keeps 0.0 and -0.0 apart and lets a NaN equal itself, so a
// field is left out only when repeating the previous one restores it exactly.
uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}
float floatOf(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}
// Maps 0, -1, 1, -2 to 0, 1, 2, 3, so small changes of either sign stay small varints.
uint64_t zigzag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
// Undoes zigzag: 3 gives 1 ^ -1 = -2.
int64_t unzigzag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

class Writer {
 public:
  void u8(uint8_t v) { out.push_back(v); }
  // Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xac
  // 0x02.
  void varint(uint64_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  void svarint(int64_t v) { varint(zigzag(v)); }
  // Shifted out lowest byte first, so the file is the same whatever the machine's byte order.
  void f32(float f) {
    const uint32_t u = bitsOf(f);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void f64(double d) {
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
  }
  void str(const std::string& s) {
    varint(s.size());
    out.insert(out.end(), s.begin(), s.end());
  }
  std::vector<uint8_t> out;
};

// Reads the body; the first fault sticks, every later read returns 0, and the caller
// reports the fault once.
class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool atEnd() const { return pos_ == data_.size(); }
  void fail(const std::string& why) {
    if (error_.empty()) error_ = why;
  }

  uint8_t u8() {
    // After a fault this neither reads nor moves on, and fail leaves the earlier message alone.
    if (!ok() || pos_ >= data_.size()) {
      fail("ends early");
      return 0;
    }
    return static_cast<uint8_t>(data_[pos_++]);
  }
  uint64_t varint() {
    uint64_t v = 0;
    // Ten bytes at most, enough for 64 bits; a tenth with its top bit still set is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = u8();
      if (!ok()) return 0;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    fail("a number is too long");
    return 0;
  }
  int64_t svarint() { return unzigzag(varint()); }
  int32_t i32() {
    const int64_t v = svarint();
    // Checked while still 64 bits wide; the cast alone would wrap a large value into a plausible
    // one.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      fail("a number is out of range");
      return 0;
    }
    return static_cast<int32_t>(v);
  }
  float f32() {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(u8()) << (8 * i);
    return floatOf(u);
  }
  double f64() {
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(u8()) << (8 * i);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
  /// A float that must be finite and within ±limit.
  float bounded(float limit, const char* what) {
    const float f = f32();
    if (ok() && !(std::isfinite(f) && std::fabs(f) <= limit))
      fail(std::string("a ") + what + " is out of range");
    return ok() ? f : 0.0f;
  }
  std::string str() {
    const uint64_t n = varint();
    if (!ok()) return {};
    // pos_ never passes the end, so the subtraction can't wrap.
    if (n > kMaxString || n > data_.size() - pos_) {
      fail("a name is too long");
      return {};
    }
    std::string s(data_.substr(pos_, n));
    pos_ += n;
    return s;
  }
  size_t count(size_t limit) {
    const uint64_t n = varint();
    // Every item takes at least one byte, so a count beyond the bytes left is a lie.
    if (ok() && (n > limit || n > data_.size() - pos_)) fail("a count is out of range");
    return ok() ? static_cast<size_t>(n) : 0;
  }

 private:
  std::string_view data_;
  size_t pos_ = 0;
  std::string error_;
};

// Frame flags, first byte.
enum : uint8_t {
  // A kSame bit means the value isn't in the file and repeats the previous one; kHandBrake carries
  // the value itself. The motor, steer, camera and hand brake bits count only together with
  // kHandedOver.
  kSameLength = 1 << 0,
  kSameStartScale = 1 << 1,
  kSamePhysicsScale = 1 << 2,
  kHandedOver = 1 << 3,
  kSameMotor = 1 << 4,
  kSameSteer = 1 << 5,
  kSameCamera = 1 << 6,
  kHandBrake = 1 << 7,
};
// Second byte.
enum : uint8_t { kReversing = 1 << 0, kHorn = 1 << 1 };

void writeHeader(Writer& w, const Header& h) {
  w.str(h.gameVersion);
  w.str(h.scene);
  w.svarint(h.level);
  w.str(h.layout);
  // A fixed eight bytes: as a varint a full 64-bit checksum could take ten.
  for (int i = 0; i < 8; ++i) w.u8(static_cast<uint8_t>(h.layoutChecksum >> (8 * i)));
  for (int32_t v : {h.car, h.engine, h.speed, h.brake, h.rim, h.roof, h.spoiler, h.paint, h.neon})
    w.svarint(v);
  w.varint(h.save.size());
  for (const SavedValue& v : h.save) {
    w.str(v.key);
    // The kind byte tells readHeader whether four float bytes or a varint follow.
    w.u8(v.isFloat ? 1 : 0);
    if (v.isFloat)
      w.f32(v.floatValue);
    else
      w.svarint(v.intValue);
  }
  w.str(h.attempt.result);
  for (int32_t v : {h.attempt.collisions, h.attempt.stars, h.attempt.coinsAwarded}) w.svarint(v);
  w.f32(h.attempt.timeLeft);
  w.svarint(h.attempt.trailer);
}

void readHeader(Reader& r, Header& h) {
  h.gameVersion = r.str();
  h.scene = r.str();
  h.level = r.i32();
  h.layout = r.str();
  h.layoutChecksum = 0;
  for (int i = 0; i < 8; ++i) h.layoutChecksum |= static_cast<uint64_t>(r.u8()) << (8 * i);
  for (int32_t* v : {&h.car, &h.engine, &h.speed, &h.brake, &h.rim, &h.roof, &h.spoiler,
                     &h.paint, &h.neon})
    *v = r.i32();
  const size_t n = r.count(kMaxSaveValues);
  h.save.clear();
  for (size_t i = 0; i < n && r.ok(); ++i) {
    SavedValue v;
    v.key = r.str();
    const uint8_t kind = r.u8();
    if (kind > 1) r.fail("a saved value has an unknown kind");
    v.isFloat = kind == 1;
    if (v.isFloat) {
      v.floatValue = r.f32();
      if (!std::isfinite(v.floatValue)) r.fail("a saved value is not a number");
    } else {
      v.intValue = r.i32();
    }
    if (v.key.empty()) r.fail("a saved value has no key");
    h.save.push_back(std::move(v));
  }
  h.attempt.result = r.str();
  if (r.ok() && h.attempt.result != "passed" && h.attempt.result != "failed" &&
      h.attempt.result != "running")
    r.fail("the attempt's result is unknown");
  h.attempt.collisions = r.i32();
  h.attempt.stars = r.i32();
  h.attempt.coinsAwarded = r.i32();
  h.attempt.timeLeft = r.bounded(1e6f, "time left");
  // Read wide and range-checked before narrowing: 257 cast to int8_t would pass as 1.
  const int32_t trailer = r.i32();
  if (r.ok() && (trailer < -1 || trailer > 1)) r.fail("the trailer state is unknown");
  h.attempt.trailer = static_cast<int8_t>(trailer);
}

// A pedal or steer value: on the input grid (what the input component hands over) as the
// change in grid steps from the previous one, else (a value from elsewhere) as its bits.
bool onGrid(float v, int64_t& steps) {
  const double scaled = static_cast<double>(v) * kInputSteps;
  // The negated test also turns away NaN, and the bound keeps the cast to an integer in range.
  if (!(std::fabs(scaled) <= 1e6) || scaled != std::round(scaled)) return false;
  steps = static_cast<int64_t>(scaled);
  return true;
}

// The low bit tells the two forms apart. From step 3 to step 5 the change 2 zigzags to 4 and is
// written as 8; a value off the grid, or one following such a value, is written as 1 and its four
// bytes.
void writeInputValue(Writer& w, float v, float prev) {
  int64_t steps = 0, prevSteps = 0;
  if (onGrid(v, steps) && onGrid(prev, prevSteps)) {
    w.varint(zigzag(steps - prevSteps) << 1);
  } else {
    w.varint(1);
    w.f32(v);
  }
}

float readInputValue(Reader& r, float prev) {
  const uint64_t code = r.varint();
  if (code & 1) {
    if (code != 1) r.fail("an input value is unknown");
    return r.bounded(100, "input value");
  }
  int64_t prevSteps = 0;
  // After an off-grid value the writer stores raw bits, so a change here has no base.
  if (!onGrid(prev, prevSteps)) {
    r.fail("an input value has nothing to follow");
    return 0;
  }
  // The shift leaves at most 63 bits, so the change stays within 2^62 and the sum can't overflow.
  const int64_t steps = prevSteps + unzigzag(code >> 1);
  if (steps > 100 * kInputSteps || steps < -100 * kInputSteps) {
    r.fail("an input value is out of range");
    return 0;
  }
  return static_cast<float>(static_cast<double>(steps) / kInputSteps);
}

void writeFrames(Writer& w, const std::vector<Frame>& frames) {
  w.varint(frames.size());
  Frame prev;
  DriverInput prevInput;
  bool first = true;
  int64_t prevTicks = 0;
  for (const Frame& f : frames) {
    uint8_t a = 0, b = 0;
    // The first frame always carries its length, as readFrames refuses kSameLength there.
    const bool sameLength = !first && std::memcmp(&f.seconds, &prev.seconds, 8) == 0;
    if (sameLength) a |= kSameLength;
    if (bitsOf(f.scaleAtStart) == bitsOf(prev.scaleAtStart)) a |= kSameStartScale;
    if (bitsOf(f.scaleAtPhysics) == bitsOf(prev.scaleAtPhysics)) a |= kSamePhysicsScale;
    const DriverInput& in = f.input;
    if (f.handedOver) {
      a |= kHandedOver;
      if (bitsOf(in.motor) == bitsOf(prevInput.motor)) a |= kSameMotor;
      if (bitsOf(in.steer) == bitsOf(prevInput.steer)) a |= kSameSteer;
      if (in.camera == prevInput.camera) a |= kSameCamera;
      if (in.handBrake) a |= kHandBrake;
      if (in.reversing) b |= kReversing;
      if (in.horn) b |= kHorn;
    }
    w.u8(a);
    w.u8(b);
    if (!sameLength) {
      const double ticks = std::round(f.seconds * kTicksPerSecond);
      // Whole only if dividing the ticks again gives the identical double, which is what
      // readFrames does. 0.0167 s is 167 ticks; 0.0166 s after it is a change of -1, coded 2, in a
      // single byte.
      const bool whole = std::fabs(ticks) < 1e15 && ticks / kTicksPerSecond == f.seconds;
      if (whole) {
        const int64_t t = static_cast<int64_t>(ticks);
        w.varint(zigzag(t - prevTicks) << 1);
        // Moves only with whole-tick lengths; readFrames must do the same or later changes add to
        // the wrong base.
        prevTicks = t;
      } else {
        w.varint(1);
        w.f64(f.seconds);
      }
    }
    if (!(a & kSameStartScale)) w.f32(f.scaleAtStart);
    if (!(a & kSamePhysicsScale)) w.f32(f.scaleAtPhysics);
    if (f.handedOver) {
      if (!(a & kSameMotor)) writeInputValue(w, in.motor, prevInput.motor);
      if (!(a & kSameSteer)) writeInputValue(w, in.steer, prevInput.steer);
      if (!(a & kSameCamera)) w.svarint(in.camera);
      // Set only on frames with input, so after a gap the changes count from the last input handed
      // over, not from the empty one in between.
      prevInput = in;
    }
    prev = f;
    first = false;
  }
}

void readFrames(Reader& r, std::vector<Frame>& frames) {
  // Two flag bytes at least per frame.
  const size_t n = r.count(std::numeric_limits<uint32_t>::max());
  frames.clear();
  // A frame takes two bytes or more, so a false count can't claim the full memory up front; for an
  // honest one the vector grows as needed.
  frames.reserve(n / 2);
  Frame prev;
  DriverInput prevInput;
  int64_t prevTicks = 0;
  for (size_t i = 0; i < n && r.ok(); ++i) {
    const uint8_t a = r.u8();
    const uint8_t b = r.u8();
    if (b & ~(kReversing | kHorn)) r.fail("a frame has unknown flags");
    Frame f;
    if (a & kSameLength) {
      if (i == 0) r.fail("the first frame has no length");
      f.seconds = prev.seconds;
    } else {
      const uint64_t code = r.varint();
      if (code & 1) {
        if (code != 1) r.fail("a frame length is unknown");
        f.seconds = r.f64();
      } else {
        const int64_t delta = unzigzag(code >> 1);
        if (delta > (int64_t{1} << 40) || delta < -(int64_t{1} << 40))
          r.fail("a frame length is out of range");
        // Lengths outside 0 to 1 second end the loop just below, so between frames prevTicks stays
        // within 0 to 10000 and the sum can't run away.
        prevTicks += delta;
        f.seconds = static_cast<double>(prevTicks) / kTicksPerSecond;
      }
      // A window's frames never last longer than a quarter of a second.
      if (r.ok() && !(f.seconds >= 0 && f.seconds <= 1.0)) r.fail("a frame length is out of range");
    }
    f.scaleAtStart = (a & kSameStartScale) ? prev.scaleAtStart : r.bounded(100, "time scale");
    f.scaleAtPhysics = (a & kSamePhysicsScale) ? prev.scaleAtPhysics : r.bounded(100, "time scale");
    if (r.ok() && (f.scaleAtStart < 0 || f.scaleAtPhysics < 0)) r.fail("a time scale is negative");
    if (a & kHandedOver) {
      f.handedOver = true;
      DriverInput& in = f.input;
      in.motor = (a & kSameMotor) ? prevInput.motor : readInputValue(r, prevInput.motor);
      in.steer = (a & kSameSteer) ? prevInput.steer : readInputValue(r, prevInput.steer);
      in.camera = (a & kSameCamera) ? prevInput.camera : r.i32();
      in.handBrake = a & kHandBrake;
      in.reversing = b & kReversing;
      in.horn = b & kHorn;
      prevInput = in;
    } else if ((a & (kSameMotor | kSameSteer | kSameCamera | kHandBrake)) || b) {
      // The writer sets these bits only with kHandedOver, so they point to damage.
      r.fail("a frame without input has input flags");
    }
    prev = f;
    frames.push_back(f);
  }
}

// The ghost's path: enough for the eye, not for physics.
constexpr double kPerSecond = 1000.0;
// Positions are kept to a centimetre, times to a millisecond, rotation components to 1/4096.
constexpr double kPerMetre = 100.0;
constexpr double kPerUnit = 4096.0;

// Changes are taken between rounded values, so rounding errors don't add up along the path: x
// 1.234 then 1.249 becomes 123 and 125, stored as 123 and 2. The first point counts from zero.
void writePath(Writer& w, const std::vector<PathPoint>& path) {
  w.varint(path.size());
  int64_t prev[8] = {};
  for (const PathPoint& p : path) {
    const int64_t now[8] = {std::llround(p.time * kPerSecond),     std::llround(p.position.x * kPerMetre),
                            std::llround(p.position.y * kPerMetre), std::llround(p.position.z * kPerMetre),
                            std::llround(p.rotation.x * kPerUnit),  std::llround(p.rotation.y * kPerUnit),
                            std::llround(p.rotation.z * kPerUnit),  std::llround(p.rotation.w * kPerUnit)};
    for (int i = 0; i < 8; ++i) {
      w.svarint(now[i] - prev[i]);
      prev[i] = now[i];
    }
  }
}

void readPath(Reader& r, std::vector<PathPoint>& path) {
  const size_t n = r.count(std::numeric_limits<uint32_t>::max());
  path.clear();
  path.reserve(n / 8);
  int64_t v[8] = {};
  for (size_t i = 0; i < n && r.ok(); ++i) {
    for (int k = 0; k < 8; ++k) {
      const int64_t d = r.svarint();
      // Kilometres and hours are far beyond any lot; the limits keep the sums finite however
      // many points a damaged file claims.
      constexpr int64_t kStep = int64_t{1} << 40, kSum = int64_t{1} << 50;
      // d is tested first: with d within 2^40 and v[k] within 2^50 the additions after it can't
      // overflow.
      if (d > kStep || d < -kStep || v[k] + d > kSum || v[k] + d < -kSum) {
        r.fail("the car's path is out of range");
        break;
      }
      v[k] += d;
    }
    if (!r.ok()) break;
    PathPoint p;
    p.time = static_cast<float>(static_cast<double>(v[0]) / kPerSecond);
    p.position = {static_cast<float>(static_cast<double>(v[1]) / kPerMetre),
                  static_cast<float>(static_cast<double>(v[2]) / kPerMetre),
                  static_cast<float>(static_cast<double>(v[3]) / kPerMetre)};
    p.rotation = {static_cast<float>(static_cast<double>(v[4]) / kPerUnit),
                  static_cast<float>(static_cast<double>(v[5]) / kPerUnit),
                  static_cast<float>(static_cast<double>(v[6]) / kPerUnit),
                  static_cast<float>(static_cast<double>(v[7]) / kPerUnit)};
    // poseAt and timeBehind walk the path in time order. Equal times are allowed.
    if (!path.empty() && p.time < path.back().time) r.fail("the car's path goes back in time");
    path.push_back(p);
  }
}

}  // namespace

double Recording::gameSeconds() const {
  double t = 0;
  // Game time, not real time: 0.02 s at scale 0.5 adds 0.01.
  for (const Frame& f : frames) t += f.seconds * f.scaleAtStart;
  return t;
}

// Sends the point through the file's own write and read, so it comes back exactly as a decoded
// recording would hold it. Values beyond readPath's limits give a default point.
PathPoint quantized(const PathPoint& p) {
  Writer w;
  writePath(w, {p});
  std::string_view body(reinterpret_cast<const char*>(w.out.data()), w.out.size());
  Reader r(body);
  std::vector<PathPoint> out;
  readPath(r, out);
  return out.empty() ? PathPoint{} : out.front();
}

std::vector<uint8_t> encode(const Recording& recording) {
  Writer w;
  writeHeader(w, recording.header);
  writeFrames(w, recording.frames);
  writePath(w, recording.path);

  // Worst-case length; compress2 replaces size with the real one, and the buffer is then cut to
  // it.
  uLongf size = compressBound(static_cast<uLong>(w.out.size()));
  std::vector<uint8_t> out(kPrefix + size);
  std::memcpy(out.data(), kMagic, sizeof(kMagic));
  out[sizeof(kMagic)] = kFormatVersion;
  const uint32_t bodyLength = static_cast<uint32_t>(w.out.size());
  for (int i = 0; i < 4; ++i) out[sizeof(kMagic) + 1 + i] = static_cast<uint8_t>(bodyLength >> (8 * i));
  if (compress2(out.data() + kPrefix, &size, w.out.data(), static_cast<uLong>(w.out.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.resize(kPrefix + size);
  return out;
}

std::optional<Recording> decode(std::string_view bytes, std::string& error) {
  if (bytes.size() < kPrefix || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
    error = "not a replay file";
    return std::nullopt;
  }
  const uint8_t version = static_cast<uint8_t>(bytes[sizeof(kMagic)]);
  // Tested before the length and body are interpreted, so a file of another format reads as out of
  // date rather than damaged.
  if (version != kFormatVersion) {
    error = "out of date: replay format " + std::to_string(version) + ", this game reads " +
            std::to_string(kFormatVersion);
    return std::nullopt;
  }
  uint32_t bodyLength = 0;
  for (int i = 0; i < 4; ++i)
    bodyLength |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[sizeof(kMagic) + 1 + i])) << (8 * i);
  // Bounds the allocation below, since the length comes straight from the file.
  if (bodyLength > kMaxBodyBytes) {
    error = "damaged: the body claims " + std::to_string(bodyLength) + " bytes";
    return std::nullopt;
  }
  std::vector<uint8_t> body(bodyLength);
  z_stream zs{};
  bool unpacked = inflateInit(&zs) == Z_OK;
  if (unpacked) {
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + kPrefix));
    zs.avail_in = static_cast<uInt>(bytes.size() - kPrefix);
    zs.next_out = body.data();
    zs.avail_out = static_cast<uInt>(body.size());
    // One whole stream that fills the body exactly and leaves nothing after it.
    unpacked = inflate(&zs, Z_FINISH) == Z_STREAM_END && zs.avail_out == 0 && zs.avail_in == 0;
    inflateEnd(&zs);
  }
  if (!unpacked) {
    error = "damaged: the compressed body does not unpack";
    return std::nullopt;
  }
  Reader r(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
  Recording rec;
  readHeader(r, rec.header);
  readFrames(r, rec.frames);
  readPath(r, rec.path);
  if (r.ok() && !r.atEnd()) r.fail("bytes after the end");
  if (!r.ok()) {
    error = "damaged: " + r.error();
    return std::nullopt;
  }
  return rec;
}

std::optional<Recording> readFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  // Refuse a huge file before reading it: a real one is kilobytes.
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  // tellg gives -1 on failure. The limit applies here to the packed file, and again in decode to
  // the unpacked length.
  if (length < 0 || static_cast<uint64_t>(length) > kMaxBodyBytes) {
    error = file.string() + ": not a replay file (too large)";
    return std::nullopt;
  }
  in.seekg(0);
  std::string bytes(static_cast<size_t>(length), '\0');
  in.read(bytes.data(), length);
  if (!in) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::string why;
  auto rec = decode(bytes, why);
  if (!rec) error = file.string() + ": " + why;
  return rec;
}

bool writeFile(const std::filesystem::path& file, const Recording& recording, std::string& error) {
  const std::vector<uint8_t> bytes = encode(recording);
  if (bytes.empty()) {
    error = "cannot compress the recording";
    return false;
  }
  std::error_code ec;
  const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  std::filesystem::create_directories(dir, ec);
  // Beside the target, so the rename stays within one file system and replaces the old file in one
  // step.
  const std::filesystem::path temp = file.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = temp.string() + ": " + std::strerror(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is tried again, and a short one goes on from `done`.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename; otherwise a power cut could leave the new name on incomplete data.
  const bool written = done == bytes.size() && ::fsync(fd) == 0;
  // close may change errno, so the reason from write or fsync is kept first.
  const int savedErrno = errno;
  ::close(fd);
  if (!written || std::rename(temp.c_str(), file.c_str()) != 0) {
    error = file.string() + ": " + std::strerror(written ? errno : savedErrno);
    std::filesystem::remove(temp, ec);
    return false;
  }
  // The rename itself is durable once the folder is.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: the new file is already in place, so a folder that can't be opened is no error.
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

// Compares passed first, then fewer collisions, then more time left. A pass with no collisions and
// 5 s left beats one with a collision and 30 s left, and a full tie returns false.
bool betterPass(const AttemptResult& candidate, const AttemptResult& best) {
  if (candidate.result != "passed") return false;
  if (best.result != "passed") return true;
  if (candidate.collisions != best.collisions) return candidate.collisions < best.collisions;
  return candidate.timeLeft > best.timeLeft;
}

}  // namespace carpark::replay
