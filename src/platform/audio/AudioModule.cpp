#include "platform/audio/AudioModule.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's sound has no offline mixing; tests that need it run on the desktop.
#define CARPARK_NO_LOOPBACK 1
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <string>

#include "platform/audio/AudioListener.h"
#include "platform/audio/QuietProbe.h"
#include "platform/core/Log.h"
#ifndef __EMSCRIPTEN__
#include "platform/core/SharedLibrary.h"
#endif
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// Our frame is left-handed (x right, y up, z forward); OpenAL's is right-handed with the
// listener looking down -z. Flipping z keeps left and right where they belong.
void alVector(ALfloat out[3], Vec3 v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = -v.z;
}

// OpenAL refuses a pitch of 0 or below (and NaN); the source's clock holds still then, and
// the mirror is paused, so the value only has to be accepted.
ALfloat devicePitch(float pitch) {
  return std::isfinite(pitch) && pitch > 0.01f ? pitch : 0.01f;
}

// Every function the game calls, once: the table, and how each build fills it, come from this.
#define CARPARK_OPENAL_FUNCTIONS(X) \
  X(alBufferData)                   \
  X(alDeleteBuffers)                \
  X(alDeleteSources)                \
  X(alDistanceModel)                \
  X(alGenBuffers)                   \
  X(alGenSources)                   \
  X(alGetError)                     \
  X(alGetSourcei)                   \
  X(alListenerf)                    \
  X(alListenerfv)                   \
  X(alSourcePause)                  \
  X(alSourcePlay)                   \
  X(alSourceStop)                   \
  X(alSourcef)                      \
  X(alSourcefv)                     \
  X(alSourcei)                      \
  X(alcCloseDevice)                 \
  X(alcCreateContext)               \
  X(alcDestroyContext)              \
  X(alcGetCurrentContext)           \
  X(alcGetProcAddress)              \
  X(alcIsExtensionPresent)          \
  X(alcMakeContextCurrent)          \
  X(alcOpenDevice)

// The sound library's functions, reached through a table: the desktop build loads the
// library the first time a device is opened, so a run that plays no sound never maps it
// (nor the drivers it pulls in); the browser links its own.
struct OpenAl {
#define CARPARK_AL(fn) decltype(&::fn) fn;
  CARPARK_OPENAL_FUNCTIONS(CARPARK_AL)
#undef CARPARK_AL
};

struct LoadedOpenAl {
  OpenAl table{};
  bool ok = false;
  std::string error;
};

const LoadedOpenAl& loadOpenAl() {
  // Never destroyed: sound may still be closing while the process's exit handlers run.
  static LoadedOpenAl& l = *new LoadedOpenAl;
  static std::once_flag once;
  std::call_once(once, [] {
#ifdef __EMSCRIPTEN__
#define CARPARK_AL(fn) l.table.fn = &::fn;
    CARPARK_OPENAL_FUNCTIONS(CARPARK_AL)
#undef CARPARK_AL
    l.ok = true;
#else
    void* lib = openSharedLibrary({"libopenal.so.1", "libopenal.so"}, l.error);
    if (!lib) {
      l.error = "the sound library: " + l.error;
      return;
    }
    std::string missing;
#define CARPARK_AL(fn) bindSymbol(lib, l.table.fn, #fn, missing);
    CARPARK_OPENAL_FUNCTIONS(CARPARK_AL)
#undef CARPARK_AL
    if (!missing.empty()) {
      l.error = "the sound library lacks " + missing;
      return;
    }
    l.ok = true;
#endif
  });
  return l;
}

// Only reached once a device is open, which needs the table loaded.
const OpenAl& al() {
  return loadOpenAl().table;
}

}  // namespace

struct AudioModule::Impl {
  struct Mirror {
    uint64_t voice;
    ALuint source;
    bool started;
  };
  struct Tracked {
    Ref<AudioSource> ref;
    const AudioSource* key;
    std::vector<Mirror> mirrors;
  };

  Options options;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
#ifndef CARPARK_NO_LOOPBACK
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
#endif
  std::vector<Tracked> tracked;
  std::map<const AudioClip*, std::pair<std::shared_ptr<AudioClip>, ALuint>> buffers;
  Ref<AudioListener> listener;
  bool warnedSourceLimit = false;

  std::string libraryError;  // set when the sound library itself did not load
  bool open();
  void makeCurrent() const {
    if (context && al().alcGetCurrentContext() != context) al().alcMakeContextCurrent(context);
  }
  ALuint buffer(const std::shared_ptr<AudioClip>& clip);
  void release(Mirror& m) {
    al().alSourceStop(m.source);
    al().alSourcei(m.source, AL_BUFFER, 0);
    al().alDeleteSources(1, &m.source);
  }
  /// The listener heard from; nullptr with `switchedOff` set when the scene has listeners
  /// but none is active and enabled.
  AudioListener* findListener(Scene& scene, bool& switchedOff);
  void sync(Tracked& t, Vec3 listenerPos, Quat listenerRot, bool running);
};

bool AudioModule::Impl::open() {
  if (const LoadedOpenAl& lib = loadOpenAl(); !lib.ok) {
    libraryError = lib.error;
    return false;
  }
  std::vector<ALCint> attributes;
  if (options.offline) {
#ifdef CARPARK_NO_LOOPBACK
    return false;
#else
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        al().alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        al().alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!al().alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") || !openLoopback ||
        !renderSamples)
      return false;
    device = openLoopback(nullptr);
    // A plain stereo mix with no head-related filtering, so levels are easy to compare.
    attributes = {ALC_FORMAT_CHANNELS_SOFT,
                  ALC_STEREO_SOFT,
                  ALC_FORMAT_TYPE_SOFT,
                  ALC_FLOAT_SOFT,
                  ALC_FREQUENCY,
                  options.offlineRate,
                  ALC_HRTF_SOFT,
                  ALC_FALSE,
                  0};
#endif
  } else {
    quietSoundLibraries();
    device = al().alcOpenDevice(options.device.empty() ? nullptr : options.device.c_str());
  }
  if (!device) return false;
  context = al().alcCreateContext(device, attributes.empty() ? nullptr : attributes.data());
  if (!context) {
    al().alcCloseDevice(device);
    device = nullptr;
    return false;
  }
  al().alcMakeContextCurrent(context);
  al().alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  return true;
}

ALuint AudioModule::Impl::buffer(const std::shared_ptr<AudioClip>& clip) {
  auto it = buffers.find(clip.get());
  if (it != buffers.end()) return it->second.second;
  ALuint id = 0;
  al().alGenBuffers(1, &id);
  std::vector<int16_t> pcm = clip->pcm16();
  al().alBufferData(id, AL_FORMAT_MONO16, pcm.data(),
                    static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate());
  // The clip is kept with its buffer: an address cannot be reused by another clip while the
  // buffer is known by it.
  buffers.emplace(clip.get(), std::make_pair(clip, id));
  return id;
}

AudioListener* AudioModule::Impl::findListener(Scene& scene, bool& switchedOff) {
  switchedOff = false;
  AudioListener* l = listener.get();
  if (l && l->isActiveAndEnabled() && &l->scene() == &scene) return l;
  listener.reset();
  const auto all = scene.findComponents<AudioListener>(/*includeInactive=*/true);
  for (AudioListener* candidate : all)
    if (candidate->isActiveAndEnabled()) {
      listener = candidate;
      return candidate;
    }
  // A scene built without a listener still plays, heard from the origin.
  switchedOff = !all.empty();
  return nullptr;
}

void AudioModule::Impl::sync(Tracked& t, Vec3 listenerPos, Quat listenerRot, bool running) {
  AudioSource& s = *t.ref.get();
  const auto& voices = s.voices();
  std::erase_if(t.mirrors, [&](Mirror& m) {
    bool gone = std::none_of(voices.begin(), voices.end(),
                             [&](const AudioSource::Voice& v) { return v.id == m.voice; });
    if (gone) release(m);
    return gone;
  });

  const float blend = Clamp01(s.spatialBlend);
  const Vec3 world = s.transform().position();
  ALfloat position[3];
  bool relative = true;
  if (blend >= 0.999f) {
    alVector(position, world);
    relative = false;
  } else {
    // Partly positioned: the offset from the listener, shrunk toward the listener's head.
    alVector(position, listenerRot.inverse() * (world - listenerPos) * blend);
  }
  running = running && s.pitch > 0 && std::isfinite(s.pitch) && s.isActiveAndEnabled();

  for (const AudioSource::Voice& v : voices) {
    auto it = std::find_if(t.mirrors.begin(), t.mirrors.end(),
                           [&](const Mirror& m) { return m.voice == v.id; });
    if (it == t.mirrors.end()) {
      // A clip still being made starts on the device once it is, at the point the source's
      // own clock has reached by then. The offline mixer waits for it, so what it renders
      // never depends on the worker's timing.
      if (!v.clip->ready() && !options.offline) {
        v.clip->prefetch();
        continue;
      }
      ALuint id = 0;
      al().alGetError();
      al().alGenSources(1, &id);
      if (al().alGetError() != AL_NO_ERROR) {
        if (!warnedSourceLimit) logWarning("Audio: out of sound sources; some sounds are silent");
        warnedSourceLimit = true;
        continue;
      }
      al().alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer(v.clip)));
      t.mirrors.push_back(Mirror{v.id, id, false});
      it = t.mirrors.end() - 1;
    }
    const ALuint src = it->source;
    al().alSourcef(src, AL_GAIN, s.effectiveVolume() * v.volumeScale);
    al().alSourcef(src, AL_PITCH, devicePitch(s.pitch));
    al().alSourcei(src, AL_LOOPING, !v.oneShot && s.loop ? AL_TRUE : AL_FALSE);
    al().alSourcei(src, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE);
    al().alSourcefv(src, AL_POSITION, position);
    al().alSourcef(src, AL_REFERENCE_DISTANCE, std::max(s.minDistance, 0.001f));
    al().alSourcef(src, AL_MAX_DISTANCE, std::max(s.maxDistance, s.minDistance));
    al().alSourcef(src, AL_ROLLOFF_FACTOR, blend > 0 ? 1.0f : 0.0f);

    ALint state = AL_INITIAL;
    al().alGetSourcei(src, AL_SOURCE_STATE, &state);
    if (running && !v.paused) {
      if (!it->started) {
        if (v.position > 0) al().alSourcef(src, AL_SEC_OFFSET, static_cast<ALfloat>(v.position));
        al().alSourcePlay(src);
        it->started = true;
      } else if (state == AL_PAUSED) {
        al().alSourcePlay(src);
      }
      // A clip that ran out on the device a little before the source's own clock: leave
      // it stopped rather than start it again.
    } else if (state == AL_PLAYING) {
      al().alSourcePause(src);
    }
  }
}

AudioModule& AudioModule::install(Engine& engine, Options options) {
  auto owned = std::make_unique<AudioModule>(std::move(options));
  AudioModule& module = *owned;
  engine.provideRef<AudioPlayback>(module);
  engine.addModule(std::move(owned));
  // Sources that started before the module existed.
  for (AudioSource* s : engine.activeScene().findComponents<AudioSource>())
    if (!s->voices().empty()) module.sourceStarted(*s);
  return module;
}

AudioModule::AudioModule(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (impl_->options.silent) return;
  if (!impl_->open() && !impl_->libraryError.empty()) {
    logWarning("Audio: " + impl_->libraryError + "; sounds play silently");
  } else if (!impl_->context) {
    const std::string& name = impl_->options.device;
    logWarning("Audio: cannot open " +
               (impl_->options.offline ? std::string("an offline mixer")
                : name.empty()         ? std::string("the default sound device")
                                       : "the sound device '" + name + "'") +
               "; sounds play silently");
  }
}

AudioModule::~AudioModule() {
  if (!impl_->context) return;
  impl_->makeCurrent();
  for (auto& t : impl_->tracked)
    for (auto& m : t.mirrors) impl_->release(m);
  for (auto& [clip, entry] : impl_->buffers) al().alDeleteBuffers(1, &entry.second);
  al().alcMakeContextCurrent(nullptr);
  al().alcDestroyContext(impl_->context);
  al().alcCloseDevice(impl_->device);
}

bool AudioModule::hasDevice() const {
  return impl_->context != nullptr;
}

int AudioModule::liveSourceCount() const {
  int n = 0;
  for (const auto& t : impl_->tracked) n += static_cast<int>(t.mirrors.size());
  return n;
}

std::vector<float> AudioModule::renderOffline(int frames) {
  if (!impl_->options.offline || !impl_->context || frames <= 0) return {};
  impl_->makeCurrent();
  std::vector<float> out(static_cast<size_t>(frames) * 2);
#ifndef CARPARK_NO_LOOPBACK
  impl_->renderSamples(impl_->device, out.data(), frames);
#endif
  return out;
}

void AudioModule::sourceStarted(AudioSource& source) {
  if (!impl_->context) return;
  // Its clips are made on the worker from now, so they are most likely ready by the end of
  // the frame.
  for (const AudioSource::Voice& v : source.voices())
    if (v.clip) v.clip->prefetch();
  for (const auto& t : impl_->tracked)
    if (t.key == &source && t.ref.get() == &source) return;
  impl_->tracked.push_back(Impl::Tracked{Ref<AudioSource>(&source), &source, {}});
}

void AudioModule::endFrame(Engine& engine) {
  Impl& im = *impl_;
  if (!im.context) return;
  im.makeCurrent();

  Vec3 listenerPos;
  Quat listenerRot;
  bool switchedOff = false;
  if (AudioListener* l = im.findListener(engine.activeScene(), switchedOff)) {
    listenerPos = l->transform().position();
    listenerRot = l->transform().rotation();
  }
  ALfloat position[3];
  ALfloat orientation[6];
  alVector(position, listenerPos);
  alVector(orientation, listenerRot * Vec3::forward());
  alVector(orientation + 3, listenerRot * Vec3::up());
  al().alListenerfv(AL_POSITION, position);
  al().alListenerfv(AL_ORIENTATION, orientation);
  al().alListenerf(AL_GAIN, switchedOff ? 0.0f : AudioListener::volume());

  const bool running = !AudioListener::paused() && engine.time().runningScale() > 0;
  std::erase_if(im.tracked, [&](Impl::Tracked& t) {
    if (!t.ref) {
      for (auto& m : t.mirrors) im.release(m);
      return true;
    }
    im.sync(t, listenerPos, listenerRot, running);
    return t.mirrors.empty() && t.ref->voices().empty();
  });
}

void AudioModule::sceneActivated(Engine& /*engine*/, Scene& /*scene*/) {
  AudioListener::setPaused(false);
}

}  // namespace platform
