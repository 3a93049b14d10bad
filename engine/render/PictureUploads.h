#pragma once

// The pictures decoded on use (atlas sheets) on their way to the current
// renderer's copies, ahead of their first draws. A BandDecoder decodes them
// on its worker, in the order the screens ask for, and the main thread hands
// the decoded bands to the renderer within a budget of time a frame.
//
// A copy's storage is made with its picture's first good band, so a header
// that declares more than its data holds, or damage before that band, makes
// none. The storage is one call the size of the picture, which no budget can
// split; so the first band of every picture is decoded before the rest of
// any picture not asked for first, and every storage can be made while the
// loading splash shows (storageMadeForAll): none falls in a later frame.
// A picture drawn before its copy is complete is finished by that draw,
// which waits for the decoder (finish).
//
// Main thread only, like the renderer. A renderer that makes no copies (the
// headless one, unless asked to) has nothing sent: every picture counts as up.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/BandDecoder.h"

namespace engine {

class CCTexture2D;
class Renderer;

class PictureUploads {
public:
    // Made on first use; decodes on a worker unless made synchronous.
    static PictureUploads& shared();
    // The shared instance if one was made.
    static PictureUploads* sharedIfMade();
    // Joins the worker and lets every picture go (the end of the run, tests).
    static void purge();
    // For tests: the next shared instance decodes in `pump` and `finish`, on
    // the main thread, so that the bands come in a fixed order.
    static void setSynchronous(bool synchronous);

    explicit PictureUploads(BandDecoder::Mode mode);
    ~PictureUploads();
    PictureUploads(const PictureUploads&) = delete;
    PictureUploads& operator=(const PictureUploads&) = delete;

    // A picture decoded on use whose copy the current renderer lacks: it is
    // sent from now on (retained until its copy is complete or it is forgotten).
    void add(CCTexture2D* texture);
    void forget(CCTexture2D* texture);
    void forgetAll();
    // These pictures (added if need be) whole, before every other one but a
    // draw's: the ones a screen about to show draws, in place of those asked
    // for before.
    void putFirst(const std::vector<CCTexture2D*>& textures);

    // Hands decoded bands to the renderer until the engine's clock
    // (Clock::seconds, read before each band) reaches `deadline`; synchronous,
    // decodes them first. Without `waitForBands` it stops when no band is
    // ready yet; with it, it waits for the decoder until the deadline. True
    // once every picture is complete.
    bool pump(double deadline, bool waitForBands = false);
    // Makes the picture's copy complete now (a draw needs it), waiting for
    // the decoder; a picture found undecodable is dropped instead.
    void finish(CCTexture2D* texture);

    // Nothing left to send for it: its copy is complete, it was dropped, it
    // is not decoded on use, or the renderer makes no copies.
    bool complete(const CCTexture2D* texture) const;
    bool allComplete() const { return m_entries.empty(); }
    // Whether the picture is on its way here (its copy is made from the
    // decoder's bands, nowhere else).
    bool sends(const CCTexture2D* texture) const { return find(texture) != nullptr; }
    // Every picture on its way has its storage (or was dropped before).
    bool storageMadeForAll() const;
    size_t pending() const { return m_entries.size(); }

private:
    struct Entry {
        CCTexture2D* texture = nullptr; // retained
        unsigned int rowsUp = 0;        // rows the copy has, from the top
        bool storage = false;
        uint64_t firstBandJob = 0;
        uint64_t wholeJob = 0;
    };

    Entry* find(const CCTexture2D* texture);
    const Entry* find(const CCTexture2D* texture) const;
    Entry* byJob(uint64_t job);
    // The renderer the copies go to; when it changed, the copies begin again.
    Renderer* renderer();
    void sendJobs();
    void apply(BandDecoder::Band& band);
    void completed(Entry& entry);
    void dropped(Entry& entry, const std::string& why);
    void remove(const CCTexture2D* texture);

    BandDecoder m_decoder;
    std::vector<Entry> m_entries;          // in the order they were added
    std::vector<CCTexture2D*> m_first;     // asked for first (each also an entry)
    CCTexture2D* m_urgent = nullptr;       // a draw waits for it (an entry)
    Renderer* m_renderer = nullptr;
    uint64_t m_nextJob = 1;
    bool m_jobsChanged = false;
};

} // namespace engine
