#include "engine/render/BandDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/render/CCTexture2D.h"

namespace engine {

namespace {
// How much lower than the main thread the worker runs.
constexpr int kNiceness = 10;
} // namespace

// The picture being decoded, and the job it is decoded for.
struct BandDecoder::Decoding {
    uint64_t id = 0; // 0: none
    std::unique_ptr<CCTexture2D::FileBands> bands;

    void letGo()
    {
        bands.reset();
        id = 0;
    }
};

unsigned int BandDecoder::bandRows(unsigned int width)
{
    const size_t rowBytes = std::max<size_t>(1, static_cast<size_t>(width) * 4);
    return static_cast<unsigned int>(std::max<size_t>(1, kBandBytes / rowBytes));
}

BandDecoder::BandDecoder(Mode mode) : m_mode(mode), m_decoding(std::make_unique<Decoding>()) {}

void BandDecoder::startWorker()
{
    // Made with the first job: a run whose renderer makes no copies has no worker.
    if (m_mode != Mode::Threaded || m_worker.joinable()) return;
    try {
        m_worker = std::thread([this] { run(); });
    } catch (const std::system_error& error) {
        debugLog("[BandDecoder] no thread for decoding pictures (%s): they are decoded as they are sent",
                 error.what());
        m_mode = Mode::Synchronous;
    }
}

BandDecoder::~BandDecoder()
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        m_jobs.clear();
    }
    m_changed.notify_all();
    m_queued.notify_all();
    if (m_worker.joinable()) m_worker.join();
}

void BandDecoder::setJobs(std::vector<Job> jobs)
{
    if (!jobs.empty()) startWorker();
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_jobs.clear();
        for (Job& job : jobs)
            if (m_over.count(job.id) == 0) m_jobs.push_back(std::move(job));
        // Synchronous, the decoder is this thread's; the worker looks itself.
        if (m_mode == Mode::Synchronous) letGoUnlessAtHead(lock);
    }
    m_changed.notify_all();
}

bool BandDecoder::take(Band& band)
{
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        if (m_bands.empty()) return false;
        band = std::move(m_bands.front());
        m_bands.pop_front();
        m_bytesWaiting -= std::min(m_bytesWaiting, band.rgba.size());
    }
    m_changed.notify_all(); // room for the next band
    return true;
}

bool BandDecoder::waitAndTake(Band& band, double seconds)
{
    if (m_mode == Mode::Synchronous) {
        while (!take(band))
            if (!work()) return take(band);
        return true;
    }
    {
        std::unique_lock<std::mutex> lock(m_lock);
        const auto ready = [this] { return !m_bands.empty() || (m_jobs.empty() && !m_busy) || m_stopping; };
        if (seconds < 0) m_queued.wait(lock, ready);
        else m_queued.wait_for(lock, std::chrono::duration<double>(seconds), ready);
        if (m_bands.empty()) return false;
    }
    return take(band);
}

void BandDecoder::recycle(Band& band)
{
    band.held.reset();
    if (band.rgba.capacity() == 0) return;
    const std::lock_guard<std::mutex> lock(m_lock);
    // Kept up to what may wait at once, so that no band needs fresh memory.
    if (m_spare.size() < kBytesAhead / kBandBytes + 2) m_spare.push_back(std::move(band.rgba));
    band.rgba = std::vector<uint8_t>();
}

bool BandDecoder::work()
{
    std::unique_lock<std::mutex> lock(m_lock);
    letGoUnlessAtHead(lock);
    if (m_jobs.empty() || m_bytesWaiting >= kBytesAhead) return false;
    decodeOne(lock);
    return true;
}

bool BandDecoder::idle() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_jobs.empty() && m_bands.empty() && !m_busy;
}

void BandDecoder::run()
{
    // Background work: where cores are short the frames go first (Linux sets a thread's niceness alone).
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    if (errno == 0) ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), std::min(nice + kNiceness, 19));
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_stopping) {
        letGoUnlessAtHead(lock);
        // Letting go opens the lock: a stop that came meanwhile was told
        // to no one waiting.
        if (m_stopping) break;
        if (m_jobs.empty() || m_bytesWaiting >= kBytesAhead) {
            m_changed.wait(lock);
            continue;
        }
        decodeOne(lock);
    }
    lock.unlock();
    m_decoding->letGo();
}

void BandDecoder::letGoUnlessAtHead(std::unique_lock<std::mutex>& lock)
{
    // A picture no longer asked for first keeps neither its file open nor
    // its decoder's memory (a progressive JPEG's coefficients) while the
    // decoder waits or turns to another: it is begun again if it comes back.
    if (m_decoding->id == 0 || headIs(m_decoding->id)) return;
    lock.unlock();
    m_decoding->letGo();
    lock.lock();
}

std::vector<uint8_t> BandDecoder::buffer(size_t bytes)
{
    std::vector<uint8_t> found;
    if (!m_spare.empty()) {
        found = std::move(m_spare.back());
        m_spare.pop_back();
    }
    found.resize(bytes);
    return found;
}

bool BandDecoder::decodeOne(std::unique_lock<std::mutex>& lock)
{
    const Job job = m_jobs.front();
    Decoding& decoding = *m_decoding;
    if (decoding.id != job.id) decoding.letGo();
    const unsigned int rows = bandRows(job.width);
    const size_t rowBytes = static_cast<size_t>(job.width) * 4;
    Band out;
    out.id = job.id;
    m_busy = true;
    lock.unlock();

    bool letGo = false;
    try {
        if (!decoding.bands) {
            decoding.bands = CCTexture2D::FileBands::open(job.path, job.width, job.height, out.why);
            decoding.id = job.id;
            if (!decoding.bands) {
                out.kind = Band::Kind::Failed;
                out.last = true;
            }
        }
        while (decoding.bands && out.rowCount == 0 && !out.last) {
            if (out.rgba.empty()) {
                const std::lock_guard<std::mutex> relock(m_lock);
                out.rgba = buffer(rows * rowBytes);
            }
            const bool decoded = decoding.bands->next(rows, [&](unsigned int first, unsigned int count,
                                                                const uint8_t* rgba) {
                const unsigned int from = std::max(first, job.fromRow);
                const unsigned int start = out.rowCount == 0 ? from : out.firstRow;
                const unsigned int until = std::min({first + count, job.untilRow, start + rows});
                if (until <= from || from != start + out.rowCount) return;
                out.firstRow = start;
                std::memcpy(out.rgba.data() + static_cast<size_t>(out.rowCount) * rowBytes,
                            rgba + (from - first) * rowBytes, (until - from) * rowBytes);
                out.rowCount += until - from;
            });
            if (!decoded) {
                out.kind = Band::Kind::Failed;
                out.why = decoding.bands->failure();
                out.rowCount = 0;
                out.last = true;
            } else if (decoding.bands->done() || decoding.bands->rowsDone() >= job.untilRow) {
                out.last = true;
            }
            if (out.rowCount == 0 && !out.last) {
                // Rows skipped, or an interlaced sweep under way: still wanted?
                const std::lock_guard<std::mutex> relock(m_lock);
                if (m_stopping || !headIs(job.id)) letGo = true;
                if (letGo) break;
            }
        }
    } catch (const std::bad_alloc&) {
        out.kind = Band::Kind::Failed;
        out.why = "not enough memory to decode it";
        out.rowCount = 0;
        out.last = true;
    }
    if (out.last || letGo) decoding.letGo();
    out.rgba.resize(static_cast<size_t>(out.rowCount) * rowBytes);
    out.held.reset(out.rgba.size());

    lock.lock();
    m_busy = false;
    const bool stillWanted = headIs(job.id);
    if (!stillWanted) decoding.letGo();
    if (m_stopping || letGo || (out.rowCount == 0 && !out.last)) {
        out.held.reset();
        if (out.rgba.capacity() != 0 && m_spare.size() < kBytesAhead / kBandBytes + 2)
            m_spare.push_back(std::move(out.rgba));
        m_queued.notify_all();
        return false;
    }
    // A job over is over wherever it stands in the queue, and when the main
    // thread sets it again before it took the last band.
    std::vector<Band> told;
    if (out.last) {
        m_over.insert(job.id);
        if (out.kind == Band::Kind::Failed) told = failSharers(job, out.why);
        m_jobs.erase(std::remove_if(m_jobs.begin(), m_jobs.end(), [this](const Job& j) { return m_over.count(j.id); }),
                     m_jobs.end());
    }
    m_bytesWaiting += out.rgba.size();
    m_bands.push_back(std::move(out));
    for (Band& band : told) m_bands.push_back(std::move(band));
    m_queued.notify_all();
    return true;
}

std::vector<BandDecoder::Band> BandDecoder::failSharers(const Job& failed, const std::string& why)
{
    // The file is not opened again for each job that would meet the same
    // failure; each is told, so that its owner drops its picture too. A job
    // of another size reads the file itself: a file that now declares
    // another size fails the jobs of the old size only.
    std::vector<Band> told;
    for (const Job& other : m_jobs) {
        if (other.path != failed.path || other.width != failed.width || other.height != failed.height ||
            !m_over.insert(other.id).second)
            continue;
        Band band;
        band.id = other.id;
        band.kind = Band::Kind::Failed;
        band.why = why;
        band.last = true;
        told.push_back(std::move(band));
    }
    return told;
}

} // namespace engine
