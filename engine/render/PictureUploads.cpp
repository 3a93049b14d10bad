/*
 * Keeps one entry for each retained texture whose copy the current renderer lacks, and turns the
 * entries into an ordered job list for the BandDecoder. pump and finish take decoded bands, and
 * apply writes the rows past rowsUp to the renderer, making storage with the first of them.
 * completed or dropped then removes the entry. Any change to the entries, to m_first or to
 * m_urgent sets m_jobsChanged, and sendJobs rebuilds the whole list. A change of current renderer
 * resets every entry's progress and gives it new job ids.
 */
#include "engine/render/PictureUploads.h"

#include <algorithm>
#include <utility>

#include "engine/platform/Clock.h"
#include "engine/render/CCTexture2D.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

std::unique_ptr<PictureUploads>& sharedSlot()
{
    // Made by the first call to shared, and emptied by purge.
    static std::unique_ptr<PictureUploads> instance;
    return instance;
}

bool& synchronousWanted()
{
    // Read only when shared makes the instance, so a change takes effect after the next purge.
    static bool synchronous = false;
    return synchronous;
}

} // namespace

PictureUploads& PictureUploads::shared()
{
    std::unique_ptr<PictureUploads>& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<PictureUploads>(synchronousWanted() ? BandDecoder::Mode::Synchronous
                                                                    : BandDecoder::Mode::Threaded);
    return *slot;
}

PictureUploads* PictureUploads::sharedIfMade()
{
    return sharedSlot().get();
}

void PictureUploads::purge()
{
    sharedSlot().reset();
}

void PictureUploads::setSynchronous(bool synchronous)
{
    synchronousWanted() = synchronous;
}

PictureUploads::PictureUploads(BandDecoder::Mode mode) : m_decoder(mode) {}

PictureUploads::~PictureUploads()
{
    // The worker stops before the pictures it might be reading go.
    m_decoder.setJobs({});
    forgetAll();
}

Renderer* PictureUploads::renderer()
{
    Renderer* current = Renderer::current();
    if (current != m_renderer) {
        // Another renderer has none of the copies begun for the last one.
        m_renderer = current;
        for (Entry& entry : m_entries) {
            entry.rowsUp = 0;
            entry.storage = false;
            // New jobs: the decoder does not go on where an old one was.
            entry.firstBandJob = m_nextJob++;
            entry.wholeJob = m_nextJob++;
        }
        m_jobsChanged = true;
    }
    return current;
}

PictureUploads::Entry* PictureUploads::find(const CCTexture2D* texture)
{
    for (Entry& entry : m_entries)
        if (entry.texture == texture) return &entry;
    return nullptr;
}

const PictureUploads::Entry* PictureUploads::find(const CCTexture2D* texture) const
{
    for (const Entry& entry : m_entries)
        if (entry.texture == texture) return &entry;
    return nullptr;
}

PictureUploads::Entry* PictureUploads::byJob(uint64_t job)
{
    for (Entry& entry : m_entries)
        if (entry.firstBandJob == job || entry.wholeJob == job) return &entry;
    return nullptr;
}

void PictureUploads::add(CCTexture2D* texture)
{
    // A null texture, a texture that is not streamed, or a texture already added is ignored.
    if (!texture || !texture->streamsFromFile() || find(texture)) return;
    Renderer* to = renderer();
    if (!to->makesCopies() || to->hasCopy(texture)) return;
    // Balanced by the release in remove.
    texture->retain();
    Entry entry;
    entry.texture = texture;
    entry.firstBandJob = m_nextJob++;
    entry.wholeJob = m_nextJob++;
    m_entries.push_back(entry);
    m_jobsChanged = true;
}

void PictureUploads::remove(const CCTexture2D* texture)
{
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [texture](const Entry& e) { return e.texture == texture; });
    if (found == m_entries.end()) return;
    CCTexture2D* gone = found->texture;
    m_entries.erase(found);
    // m_first and m_urgent only ever name entries, so the texture leaves them too.
    m_first.erase(std::remove(m_first.begin(), m_first.end(), gone), m_first.end());
    if (m_urgent == gone) m_urgent = nullptr;
    m_jobsChanged = true;
    // The release comes after every reference to the texture is gone.
    gone->release();
}

void PictureUploads::forget(CCTexture2D* texture)
{
    remove(texture);
    if (m_jobsChanged) sendJobs();
}

void PictureUploads::forgetAll()
{
    while (!m_entries.empty()) remove(m_entries.back().texture);
    sendJobs();
}

void PictureUploads::putFirst(const std::vector<CCTexture2D*>& textures)
{
    std::vector<CCTexture2D*> first;
    for (CCTexture2D* texture : textures) {
        add(texture);
        // Only textures with an entry count, each once. A texture the renderer already has a copy
        // of is left out.
        if (find(texture) && std::find(first.begin(), first.end(), texture) == first.end()) first.push_back(texture);
    }
    // The same list in the same order keeps the jobs as they are.
    if (first == m_first) return;
    m_first = std::move(first);
    m_jobsChanged = true;
}

void PictureUploads::sendJobs()
{
    m_jobsChanged = false;
    std::vector<BandDecoder::Job> jobs;
    const auto job = [](const Entry& entry, uint64_t id, unsigned int until) {
        BandDecoder::Job made;
        made.id = id;
        made.path = entry.texture->path();
        made.width = entry.texture->getPixelsWide();
        made.height = entry.texture->getPixelsHigh();
        made.fromRow = entry.rowsUp;
        made.untilRow = until;
        return made;
    };
    const auto whole = [&job](const Entry& entry) { return job(entry, entry.wholeJob, entry.texture->getPixelsHigh()); };
    const auto asked = [this](const CCTexture2D* texture) {
        return texture == m_urgent || std::find(m_first.begin(), m_first.end(), texture) != m_first.end();
    };
    // Job order, for entries A, B, C with m_first = {C} and no urgent texture: A's first band, B's
    // first band, C whole, A whole, B whole.
    if (const Entry* urgent = find(m_urgent)) jobs.push_back(whole(*urgent));
    // Every storage early: the first band of each picture before the rest of any.
    for (const Entry& entry : m_entries)
        if (!entry.storage && !asked(entry.texture))
            jobs.push_back(job(entry, entry.firstBandJob,
                               std::min(entry.texture->getPixelsHigh(),
                                        BandDecoder::bandRows(entry.texture->getPixelsWide()))));
    for (CCTexture2D* texture : m_first)
        if (texture != m_urgent)
            if (const Entry* entry = find(texture)) jobs.push_back(whole(*entry));
    for (const Entry& entry : m_entries)
        if (!asked(entry.texture)) jobs.push_back(whole(entry));
    m_decoder.setJobs(std::move(jobs));
}

bool PictureUploads::pump(double deadline, bool waitForBands)
{
    Renderer* to = renderer();
    if (!to->makesCopies()) {
        forgetAll(); // nothing to send them to
        return true;
    }
    if (m_jobsChanged) sendJobs();
    // The clock is read again before each band, and the loop ends once no entries are left.
    for (double now = Clock::seconds(); !m_entries.empty() && now < deadline; now = Clock::seconds()) {
        BandDecoder::Band band;
        if (!m_decoder.take(band)) {
            // In synchronous mode, work() decodes on this thread, and the loop then tries take
            // again.
            if (m_decoder.mode() == BandDecoder::Mode::Synchronous && m_decoder.work()) continue;
            if (!waitForBands || !m_decoder.waitAndTake(band, deadline - now)) break;
        }
        apply(band);
        // apply may complete or drop an entry, so the list is resent before the next band.
        if (m_jobsChanged) sendJobs();
    }
    return m_entries.empty();
}

void PictureUploads::finish(CCTexture2D* texture)
{
    if (!texture) return;
    Renderer* to = renderer();
    if (!to->makesCopies()) return;
    add(texture);
    if (!find(texture)) return;
    // m_urgent makes sendJobs put this texture's whole job first.
    m_urgent = texture;
    sendJobs();
    while (find(texture)) {
        BandDecoder::Band band;
        // No deadline here: the draw waits until a band comes or the decoder has none.
        if (!m_decoder.waitAndTake(band)) break;
        apply(band);
        if (m_jobsChanged) sendJobs();
    }
    if (find(texture)) {
        // The decoder has nothing more for it: keep no half copy.
        dropped(*find(texture), "its picture stopped coming");
    }
    m_urgent = nullptr;
    // Set so that the next sendJobs no longer puts the former urgent texture first.
    m_jobsChanged = true;
}

bool PictureUploads::complete(const CCTexture2D* texture) const
{
    if (!texture) return true;
    if (find(texture)) return false;
    // Such a texture is never sent, so only the renderer's copy decides.
    if (!texture->streamsFromFile()) return true;
    const Renderer* to = Renderer::current();
    return !to->makesCopies() || to->hasCopy(texture);
}

bool PictureUploads::storageMadeForAll() const
{
    return std::all_of(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.storage; });
}

void PictureUploads::apply(BandDecoder::Band& band)
{
    Entry* entry = byJob(band.id);
    if (entry) {
        switch (band.kind) {
        case BandDecoder::Band::Kind::Failed:
            dropped(*entry, band.why);
            break;
        case BandDecoder::Band::Kind::Rows: {
            const unsigned int end = band.firstRow + band.rowCount;
            // A band of a job begun again may hold rows the copy has; one past them belongs to no copy yet.
            if (band.firstRow <= entry->rowsUp && end > entry->rowsUp) {
                CCTexture2D* texture = entry->texture;
                const size_t rowBytes = static_cast<size_t>(texture->getPixelsWide()) * 4;
                if (!entry->storage) {
                    m_renderer->makeStorage(texture);
                    entry->storage = true;
                }
                // A restarted job's band of rows 0..31 with rowsUp 16 skips 16 rows, sends rows
                // 16..31, and leaves rowsUp at 32.
                const unsigned int skipped = entry->rowsUp - band.firstRow;
                m_renderer->sendRows(texture, entry->rowsUp, end - entry->rowsUp,
                                     band.rgba.data() + skipped * rowBytes);
                entry->rowsUp = end;
                // completed removes the entry, so entry is not used after this line.
                if (end >= texture->getPixelsHigh()) completed(*entry);
            }
            break;
        }
        }
    }
    // Every band is recycled, even one whose job has no entry any more.
    m_decoder.recycle(band);
}

void PictureUploads::completed(Entry& entry)
{
    CCTexture2D* texture = entry.texture;
    m_renderer->copyComplete(texture);
    texture->pixelsUploaded();
    // remove comes last, so the texture is still retained while copyComplete and pixelsUploaded
    // run.
    remove(texture);
}

void PictureUploads::dropped(Entry& entry, const std::string& why)
{
    CCTexture2D* texture = entry.texture;
    texture->dropPicture(why);
    m_renderer->dropCopy(texture);
    // As in completed, the texture stays retained through dropPicture and dropCopy.
    remove(texture);
}

} // namespace engine
