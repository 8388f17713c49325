#include "engine/audio/openal/openal_stream.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"

namespace eng {

std::unique_ptr<OpenAlStream> OpenAlStream::Open(ALuint source, const AudioClip& clip,
                                                 std::string* error) {
    std::unique_ptr<WavFile> file = clip.OpenFile(error);
    if (!file) return nullptr;
    ALuint buffers[kBuffers];
    alGetError();
    alGenBuffers(kBuffers, buffers);
    if (alGetError() != AL_NO_ERROR) {
        *error = "cannot make the OpenAL buffers to stream sound '" + clip.name() + "'";
        return nullptr;
    }
    return std::unique_ptr<OpenAlStream>(new OpenAlStream(source, std::move(file), clip, buffers));
}

OpenAlStream::OpenAlStream(ALuint source, std::unique_ptr<WavFile> file, const AudioClip& clip,
                           const ALuint* buffers)
    : source_(source),
      file_(std::move(file)),
      format_(clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16),
      channels_(clip.channels()),
      frequency_(clip.frequency()),
      frames_(clip.frames()),
      bufferFrames_(std::max<size_t>(1, static_cast<size_t>(clip.frequency() * kBufferSeconds))),
      scratch_(bufferFrames_ * static_cast<size_t>(clip.channels())) {
    std::copy(buffers, buffers + kBuffers, buffers_);
    free_.assign(buffers_, buffers_ + kBuffers);
}

OpenAlStream::~OpenAlStream() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);  // buffers still queued cannot be deleted
    alDeleteBuffers(kBuffers, buffers_);
}

void OpenAlStream::Play(bool loop) {
    loop_ = loop;
    Restart(0);
}

void OpenAlStream::Stop() {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    queued_.clear();
    free_.assign(buffers_, buffers_ + kBuffers);
    active_ = false;
}

void OpenAlStream::SetLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (!active_) return;
    if (loop) {
        if (atEnd_ && playing()) {  // not yet at the end: carry on from the first frame
            atEnd_ = false;
            Fill();
        }
        return;
    }
    // The queue may hold the start of the next pass, which already-queued buffers cannot shed:
    // play on from here on a fresh queue.
    uint64_t queuedEnd = queued_.empty() ? 0 : queued_.front().start;
    for (const Queued& q : queued_) queuedEnd += q.frames;
    if (queuedEnd > frames_)
        Restart(Frame());
    else if (file_->position() >= frames_)
        atEnd_ = true;
}

void OpenAlStream::Restart(uint64_t frame) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alSourcei(source_, AL_LOOPING, AL_FALSE);  // the loop is in what gets queued
    queued_.clear();
    free_.assign(buffers_, buffers_ + kBuffers);
    atEnd_ = false;
    active_ = file_->Seek(frame);
    if (!active_) return;
    Fill();
    if (queued_.empty())
        active_ = false;
    else
        alSourcePlay(source_);
}

void OpenAlStream::Pump() {
    if (!active_) return;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    Unqueue(static_cast<size_t>(std::max(processed, 0)));
    size_t earlier = queued_.size();
    Fill();
    if (State() == AL_PLAYING) return;
    // Stopped: it ran dry before the buffers just queued, or it would have played on into them,
    // so the earlier ones have all played. (A stopped source counts every buffer as played.)
    Unqueue(earlier);
    if (queued_.empty())
        active_ = false;  // played to its end
    else
        alSourcePlay(source_);
}

void OpenAlStream::Unqueue(size_t n) {
    n = std::min(n, queued_.size());
    if (n == 0) return;
    ALuint done[kBuffers];
    alSourceUnqueueBuffers(source_, static_cast<ALsizei>(n), done);
    free_.insert(free_.end(), done, done + n);
    queued_.erase(queued_.begin(), queued_.begin() + static_cast<std::ptrdiff_t>(n));
}

void OpenAlStream::Fill() {
    while (!atEnd_ && !free_.empty()) {
        ALuint buffer = free_.back();
        uint64_t start = file_->position();
        size_t got = 0;
        while (got < bufferFrames_) {
            if (file_->position() >= frames_) {
                if (!loop_ || !file_->Seek(0)) break;
                if (got == 0) start = 0;
            }
            size_t n = file_->Read(scratch_.data() + got * static_cast<size_t>(channels_),
                                   bufferFrames_ - got);
            if (n == 0) {
                atEnd_ = true;  // the file cannot be read any more
                break;
            }
            got += n;
        }
        if (!loop_ && file_->position() >= frames_) atEnd_ = true;
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        alBufferData(buffer, format_, scratch_.data(),
                     static_cast<ALsizei>(got * static_cast<size_t>(channels_) * sizeof(int16_t)),
                     frequency_);
        alSourceQueueBuffers(source_, 1, &buffer);
        free_.pop_back();
        queued_.push_back({buffer, start, got});
    }
}

uint64_t OpenAlStream::Frame() const {
    if (frames_ == 0) return 0;
    if (State() != AL_PLAYING || queued_.empty()) return file_->position() % frames_;
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    return (queued_.front().start + static_cast<uint64_t>(std::max(offset, 0))) % frames_;
}

ALint OpenAlStream::State() const {
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
}

bool OpenAlStream::playing() const {
    // Between running dry and the next Pump it is still playing, unless it played to its end.
    return active_ && (!atEnd_ || State() == AL_PLAYING);
}

double OpenAlStream::time() const {
    if (!playing()) return 0;
    return static_cast<double>(Frame()) / frequency_;
}

}  // namespace eng
