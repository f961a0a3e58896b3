/*
 * Runs a libpulse connection on a threaded event loop and offers blocking questions and
 * non-blocking playback on top of it. A public call takes the loop's lock and, where it needs the
 * server, connects on demand; questions then wait until a callback on the loop's thread has filled
 * in the answer. Playback only registers a stream and returns, after which callbacks feed it,
 * drain it and remove it. Losing the connection releases all the streams with it. Without
 * libpulse, stubs at the end give the silent answers.
 */
#include "platform/media/PulseAudioClient.hpp"

#include "platform/foundation/Shared.hpp"

#ifdef VARNEL_HAVE_PULSE
#include <chrono>
#include <map>

#include <pulse/pulseaudio.h>
#endif

namespace media {

std::shared_ptr<PulseAudioClient> PulseAudioClient::shared() {
    return foundation::Shared<PulseAudioClient>::get();
}

#ifdef VARNEL_HAVE_PULSE

namespace {

// Holds the event loop's lock, except on the loop's own thread (callbacks), which already holds it.
class LoopLock {
  public:
    // A null loop locks nothing. The decision is kept in locked_, so the destructor unlocks
    // exactly what the constructor locked.
    explicit LoopLock(pa_threaded_mainloop* loop)
        : loop_(loop), locked_(loop && !pa_threaded_mainloop_in_thread(loop)) {
        if (locked_) pa_threaded_mainloop_lock(loop_);
    }
    ~LoopLock() {
        if (locked_) pa_threaded_mainloop_unlock(loop_);
    }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

  private:
    pa_threaded_mainloop* loop_;
    bool locked_;
};

// A missing list and a missing key both give an empty string, since a std::string cannot be built
// from null.
std::string propertyOf(const pa_proplist* properties, const char* key) {
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? value : "";
}

constexpr auto kRetryAfter = std::chrono::seconds(2);
// In microseconds, and for each wait separately: defaultSink may connect and then ask three
// questions, so it can take almost eight seconds when each answer comes just in time.
constexpr pa_usec_t kAnswerTimeout = 2 * PA_USEC_PER_SEC;

} // namespace

// The connection, the playbacks and the retry time are touched with the loop's lock held.
// Callbacks run on the loop's thread, which holds it already, so they use these members directly.
struct PulseAudioClient::Impl {
    // Owns one reference to the stream, which release() gives back. The shared sound keeps the
    // samples alive while write() sends them piece by piece.
    struct Playback {
        pa_stream* stream = nullptr;
        std::shared_ptr<const PcmSound> sound;
        std::size_t written = 0; // bytes
        std::function<void()> finished;
    };

    std::optional<std::string> server;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::optional<std::chrono::steady_clock::time_point> lastFailure;
    std::map<PlaybackID, Playback> playbacks;
    // Starts at 1 because play() returns 0 for a sound that did not start.
    PlaybackID nextID = 1;

    // If the loop cannot be created or its thread does not start, `loop` stays null and
    // ensureConnected() answers false.
    explicit Impl(std::optional<std::string> s) : server(std::move(s)) {
        loop = pa_threaded_mainloop_new();
        if (loop && pa_threaded_mainloop_start(loop) < 0) {
            pa_threaded_mainloop_free(loop);
            loop = nullptr;
        }
    }

    ~Impl() {
        if (!loop) return;
        {
            // The inner scope gives the lock back before the loop is stopped: stopping joins the
            // loop's thread, which needs the lock to finish.
            LoopLock lock(loop);
            dropContext();
        }
        // The loop cannot stop itself: a client whose last owner lets go in a `finished` callback
        // leaves its idle loop behind rather than deadlock.
        if (inLoopThread()) return;
        pa_threaded_mainloop_stop(loop);
        pa_threaded_mainloop_free(loop);
    }

    bool inLoopThread() const { return pa_threaded_mainloop_in_thread(loop); }
    void signal() { pa_threaded_mainloop_signal(loop, 0); }

    // With the lock held. Waits for a connection in progress except on the loop's thread.
    bool ensureConnected() {
        if (!loop) return false;
        if (context) {
            pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY) return true;
            // The loop's thread is the one that advances the connection, so waiting for it there
            // would never end.
            if (PA_CONTEXT_IS_GOOD(state)) return !inLoopThread() && awaitReady();
            // A lost connection starts the retry pause in this same call: it answers false now,
            // and a call more than two seconds later connects again.
            dropContext();
            lastFailure = std::chrono::steady_clock::now();
        }
        if (inLoopThread()) return false;
        if (lastFailure && std::chrono::steady_clock::now() - *lastFailure < kRetryAfter) return false;

        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Varnel");
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "com.halvenworks.quondel");
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), "Varnel", properties);
        // The context took its own copy of the properties, so this list can go at once, whether or
        // not the context was made.
        pa_proplist_free(properties);
        if (!context) return failed();
        pa_context_set_state_callback(
            context, [](pa_context*, void* self) { static_cast<Impl*>(self)->signal(); }, this);
        const char* address = server ? server->c_str() : nullptr;
        if (pa_context_connect(context, address, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return failed();
        return awaitReady() || failed();
    }

    bool awaitReady() {
        // The wait ends on failure as well as on success, so the state is looked at again
        // afterwards to tell the two apart.
        const bool ready = waitUntil([this] {
            pa_context_state_t state = pa_context_get_state(context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        if (!ready || pa_context_get_state(context) != PA_CONTEXT_READY) return false;
        lastFailure.reset();
        return true;
    }

    // Waits on the loop (never from its own thread) until `done`, for at most kAnswerTimeout: a
    // server that stops answering must not hang the caller. False on timeout.
    template <class Done> bool waitUntil(Done done) {
        // Lives on this stack frame while the loop holds a pointer to it, so the time event must
        // be freed before the function returns.
        struct Timer {
            Impl* impl;
            bool expired = false;
        } timer{this};
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop);
        timeval deadline;
        pa_timeval_add(pa_gettimeofday(&deadline), kAnswerTimeout);
        pa_time_event* event = api->time_new(
            api, &deadline,
            [](pa_mainloop_api*, pa_time_event*, const timeval*, void* user) {
                auto* t = static_cast<Timer*>(user);
                t->expired = true;
                t->impl->signal();
            },
            &timer);
        // Waiting releases the lock so that callbacks can run. One signal serves every kind of
        // event, so a wake-up proves nothing and the condition is tested again each time.
        while (!done() && !timer.expired)
            pa_threaded_mainloop_wait(loop);
        api->time_free(event);
        // Asks once more after the timer fired, because the answer may have come in at the same
        // moment.
        return !timer.expired || done();
    }

    bool failed() {
        dropContext();
        lastFailure = std::chrono::steady_clock::now();
        return false;
    }

    void dropContext() {
        // Streams go before the context they belong to. release() erases the entry, so the loop
        // takes the first one until none is left.
        while (!playbacks.empty())
            release(playbacks.begin()->first);
        if (!context) return;
        // Disconnecting changes the state, which would otherwise call back into this object during
        // the teardown.
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    // Waits for an operation to end (or be cancelled with the connection). A server that does not
    // answer in time counts as gone. False when there is no answer.
    bool await(pa_operation* op) {
        if (!op) return false;
        const bool answered = waitUntil([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
        // A cancelled operation is no longer running but not done either, so it counts as answered
        // and still gives false.
        const bool done = answered && pa_operation_get_state(op) == PA_OPERATION_DONE;
        // Cancelling keeps the callback from running later with a pointer to the caller's query,
        // which is a local variable there.
        if (!answered) pa_operation_cancel(op);
        pa_operation_unref(op);
        // Drops the whole connection, sounds still playing included, and starts the retry pause.
        if (!answered) failed();
        return done;
    }

    // MARK: playback

    Playback* playbackOf(pa_stream* stream, PlaybackID* id = nullptr) {
        // Stream callbacks bring the stream, not the ID, hence the search by pointer. Null means
        // the playback was released already.
        for (auto& [key, playback] : playbacks) {
            if (playback.stream != stream) continue;
            if (id) *id = key;
            return &playback;
        }
        return nullptr;
    }

    // The entry goes first and its `finished` with it, uncalled; the stream pointer is copied
    // before that. The callbacks are cleared before disconnecting so that the state change does
    // not come back through streamStateChanged(). An unknown ID does nothing, so an ended sound
    // can be released again.
    void release(PlaybackID id) {
        auto it = playbacks.find(id);
        if (it == playbacks.end()) return;
        pa_stream* stream = it->second.stream;
        playbacks.erase(it);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) pa_stream_disconnect(stream);
        pa_stream_unref(stream);
    }

    // Sends at most what the server asked for, continuing at `written`. One second of 44100 Hz
    // mono is 88200 bytes: two requests of 60000 send 60000 and then 28200, and the second one
    // starts the drain. libpulse copies the bytes, as no free callback is given.
    void write(pa_stream* stream, std::size_t requested) {
        Playback* playback = playbackOf(stream);
        if (!playback) return;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(playback->sound->samples.data());
        const std::size_t total = playback->sound->samples.size() * sizeof(std::int16_t);
        const std::size_t n = std::min(requested, total - playback->written);
        if (n > 0 && pa_stream_write(stream, bytes + playback->written, n, nullptr, 0, PA_SEEK_RELATIVE) == 0)
            playback->written += n;
        if (playback->written < total) return;
        // All written: play it out, then end.
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_operation* drain = pa_stream_drain(
            stream,
            [](pa_stream* s, int success, void* self) { static_cast<Impl*>(self)->drained(s, success); },
            this);
        // Gives up this reference only; the drain goes on and still calls drained().
        if (drain) pa_operation_unref(drain);
    }

    void drained(pa_stream* stream, int success) {
        PlaybackID id = 0;
        Playback* playback = playbackOf(stream, &id);
        if (!playback) return; // stopped meanwhile
        // Taken out before release() destroys the entry. Running it last lets it start another
        // sound or let go of the client, since nothing here is used afterwards.
        std::function<void()> finished = success ? std::move(playback->finished) : nullptr;
        release(id);
        if (finished) finished();
    }

    // A stream that failed or was terminated leaves the map without its `finished` being called;
    // one still connecting counts as good and stays.
    void streamStateChanged(pa_stream* stream) {
        if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream))) return;
        PlaybackID id = 0;
        if (playbackOf(stream, &id)) release(id);
    }
};

PulseAudioClient::PulseAudioClient(std::optional<std::string> server)
    : impl_(std::make_unique<Impl>(std::move(server))) {}

PulseAudioClient::~PulseAudioClient() = default;

bool PulseAudioClient::isConnected() {
    LoopLock lock(impl_->loop);
    return impl_->ensureConnected();
}

std::optional<SinkDescription> PulseAudioClient::defaultSink() {
    Impl& d = *impl_;
    LoopLock lock(d.loop);
    // The answers arrive on the loop's thread, so a `finished` callback asking from there gets
    // none rather than blocking itself.
    if (d.inLoopThread() || !d.ensureConnected()) return std::nullopt;

    // Filled in by the callbacks through a pointer. It can live on the stack because await() does
    // not return before the operation has ended or been cancelled.
    struct Query {
        Impl* impl;
        std::string defaultSinkName;
        std::optional<SinkDescription> sink;
        std::uint32_t card = PA_INVALID_INDEX;
    } q{&d, {}, {}, PA_INVALID_INDEX};

    const bool answered = d.await(pa_context_get_server_info(
        d.context,
        [](pa_context*, const pa_server_info* info, void* user) {
            auto* q = static_cast<Query*>(user);
            if (info && info->default_sink_name) q->defaultSinkName = info->default_sink_name;
            q->impl->signal();
        },
        &q));
    if (!answered || q.defaultSinkName.empty()) return std::nullopt;

    if (!d.await(pa_context_get_sink_info_by_name(
            d.context, q.defaultSinkName.c_str(),
            [](pa_context*, const pa_sink_info* info, int eol, void* user) {
                auto* q = static_cast<Query*>(user);
                // libpulse calls back once per entry with eol 0 and then once more, without an
                // entry, to end the list. That last call must not overwrite the sink found.
                if (eol == 0 && info) {
                    SinkDescription sink;
                    sink.sinkName = info->name ? info->name : "";
                    if (info->active_port && info->active_port->name)
                        sink.activePort = info->active_port->name;
                    sink.bus = propertyOf(info->proplist, PA_PROP_DEVICE_BUS);
                    sink.formFactor = propertyOf(info->proplist, PA_PROP_DEVICE_FORM_FACTOR);
                    q->sink = std::move(sink);
                    q->card = info->card;
                }
                q->impl->signal();
            },
            &q)))
        return std::nullopt;
    // A sink without a card, such as a virtual one, is complete here and keeps an empty
    // cardProfile.
    if (!q.sink || q.card == PA_INVALID_INDEX) return q.sink;

    // A card's profile that cannot be read leaves the port and properties to decide.
    d.await(pa_context_get_card_info_by_index(
        d.context, q.card,
        [](pa_context*, const pa_card_info* info, int eol, void* user) {
            auto* q = static_cast<Query*>(user);
            if (eol == 0 && info && info->active_profile2 && info->active_profile2->name)
                q->sink->cardProfile = info->active_profile2->name;
            q->impl->signal();
        },
        &q));
    return q.sink;
}

bool PulseAudioClient::isOtherClientPlaying() {
    Impl& d = *impl_;
    LoopLock lock(d.loop);
    if (d.inLoopThread() || !d.ensureConnected()) return false;

    struct Query {
        Impl* impl;
        // The index the server gave this connection; comparing against it leaves out the sounds
        // played by this client.
        std::uint32_t ownClient;
        bool playing = false;
    } q{&d, pa_context_get_index(d.context), false};

    // A corked stream is paused and does not count. The flag is only ever set, so later entries
    // cannot undo a match.
    if (!d.await(pa_context_get_sink_input_info_list(
            d.context,
            [](pa_context*, const pa_sink_input_info* info, int eol, void* user) {
                auto* q = static_cast<Query*>(user);
                // Streams of other clients only: module-made streams (loopbacks, echo cancelling)
                // are no program playing.
                if (eol == 0 && info && info->client != PA_INVALID_INDEX && info->client != q->ownClient &&
                    !info->corked)
                    q->playing = true;
                q->impl->signal();
            },
            &q)))
        return false;
    return q.playing;
}

PulseAudioClient::PlaybackID PulseAudioClient::play(std::shared_ptr<const PcmSound> sound,
                                                    std::string_view name, std::function<void()> finished) {
    if (!sound || sound->samples.empty()) return 0;
    Impl& d = *impl_;
    LoopLock lock(d.loop);
    if (!d.ensureConnected()) return 0;

    pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<std::uint32_t>(sound->sampleRate),
                        static_cast<std::uint8_t>(sound->channels)};
    // Turns away rates and channel counts libpulse does not accept, such as the zeros of a default
    // PcmSound.
    if (!pa_sample_spec_valid(&spec)) return 0;
    const std::string title(name);
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, title.c_str());
    pa_stream* stream = pa_stream_new_with_proplist(d.context, title.c_str(), &spec, nullptr, properties);
    pa_proplist_free(properties);
    if (!stream) return 0;

    const PlaybackID id = d.nextID++;
    // write() finds its samples by looking the stream up in this map, so the entry must be there
    // before the stream asks for data.
    d.playbacks.emplace(id, Impl::Playback{stream, std::move(sound), 0, std::move(finished)});
    pa_stream_set_state_callback(
        stream, [](pa_stream* s, void* self) { static_cast<Impl*>(self)->streamStateChanged(s); }, &d);
    pa_stream_set_write_callback(
        stream, [](pa_stream* s, std::size_t n, void* self) { static_cast<Impl*>(self)->write(s, n); }, &d);
    // A short target latency: interface sounds answer a touch.
    pa_buffer_attr attributes;
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    // 50 ms of 44100 Hz stereo is 2205 frames of 4 bytes, so 8820 bytes. The fields set to -1, the
    // largest unsigned value, leave the choice to the server.
    attributes.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(50 * PA_USEC_PER_MSEC, &spec));
    attributes.prebuf = static_cast<std::uint32_t>(-1);
    attributes.minreq = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(-1);
    // Connecting only begins here. A later failure shows up in streamStateChanged(), so an ID is
    // no proof that the sound will be heard.
    if (pa_stream_connect_playback(stream, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) <
        0) {
        d.release(id);
        return 0;
    }
    return id;
}

void PulseAudioClient::stop(PlaybackID id) {
    LoopLock lock(impl_->loop);
    impl_->release(id);
}

// Includes streams still connecting and those fully written but still draining.
int PulseAudioClient::activePlaybacks() {
    LoopLock lock(impl_->loop);
    return static_cast<int>(impl_->playbacks.size());
}

#else // no libpulse: silent

// Defined although empty, because destroying the unique_ptr needs a complete type. impl_ stays
// null in this build, and no method below touches it.
struct PulseAudioClient::Impl {};

PulseAudioClient::PulseAudioClient(std::optional<std::string>) {}
PulseAudioClient::~PulseAudioClient() = default;
bool PulseAudioClient::isConnected() {
    return false;
}
std::optional<SinkDescription> PulseAudioClient::defaultSink() {
    return std::nullopt;
}
bool PulseAudioClient::isOtherClientPlaying() {
    return false;
}
// `finished` is dropped without being called, so callers must take 0 as the end of the matter.
PulseAudioClient::PlaybackID PulseAudioClient::play(std::shared_ptr<const PcmSound>, std::string_view,
                                                    std::function<void()>) {
    return 0;
}
void PulseAudioClient::stop(PlaybackID) {}
int PulseAudioClient::activePlaybacks() {
    return 0;
}

#endif

} // namespace media
