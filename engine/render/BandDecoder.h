#pragma once

// Decodes pictures into bands of premultiplied rows ahead of the main thread,
// on a worker thread of its own: the one place of the engine where engine
// code runs on a second thread. The worker takes the jobs in the order the
// main thread last set, opens each picture's file by its name
// (CCTexture2D::FileBands: through CCFileUtils::openFile, walking the game
// folder, at every job) and queues its rows; the main thread takes the bands
// and hands them to the renderer. Nothing else is shared: a job carries a
// picture's name and size, a band its rows or why the picture failed. The
// worker touches no texture, node, renderer or cache, and logs only what
// reading a file logs.
//
// Limits: one worker (at a lower priority than the main thread, so that
// frames go first where cores are short), one picture's decoder at a time,
// kept only while its job is at the head (no file stays open for a picture
// no longer asked for first). At most kBytesAhead bytes of decoded rows wait
// for the main thread (the worker waits beyond that), in buffers that are
// used again. A job whose place at the head of
// the queue is taken is let go between two bands and begun again from its
// file when its turn comes back, the rows it handed out skipped, so no
// second decoder is ever held. Stopping (the destructor) waits for at most
// one band's decoding.
//
// Synchronous (tests): no thread; `work` decodes on the caller's thread, so
// the bands come in a fixed order.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/render/DecodeMemory.h"

namespace engine {

class BandDecoder {
public:
    enum class Mode { Threaded, Synchronous };

    struct Job {
        uint64_t id = 0; // the caller's name for it; the same id goes on where it was
        std::string path;
        unsigned int width = 0;
        unsigned int height = 0;
        unsigned int fromRow = 0;  // rows above it are decoded, not handed out
        unsigned int untilRow = 0; // the job is over once the rows above it are handed out
    };

    struct Band {
        enum class Kind {
            Rows,   // rowCount rows from firstRow
            Failed, // the picture cannot be read or decoded: why says so
        };
        uint64_t id = 0;
        Kind kind = Kind::Rows;
        unsigned int firstRow = 0;
        unsigned int rowCount = 0;
        std::vector<uint8_t> rgba; // premultiplied; give it back with recycle
        DecodeMemory::Hold held;
        std::string why;
        bool last = false; // the job is over
    };

    // About this many bytes a band: 16 rows of a 4096-pixel sheet.
    static constexpr size_t kBandBytes = 256 * 1024;
    static constexpr size_t kBytesAhead = 8 * 1024 * 1024;
    // The rows of a band of a picture `width` pixels wide (at least one).
    static unsigned int bandRows(unsigned int width);

    explicit BandDecoder(Mode mode);
    ~BandDecoder();
    BandDecoder(const BandDecoder&) = delete;
    BandDecoder& operator=(const BandDecoder&) = delete;

    Mode mode() const { return m_mode; }

    // The jobs, head first, in place of the ones set before. The job at the
    // head keeps its decoder when it stays there under the same id. A job
    // that is over (its last band queued, or its file found undecodable at
    // its size by another job, which queued its failed band) is not done
    // again: its bands are on their way.
    void setJobs(std::vector<Job> jobs);
    // The oldest band decoded, if any; never waits.
    bool take(Band& band);
    // The same, waiting while a job is left (at most `seconds`, when not
    // negative); false when none is, or the time ran out.
    bool waitAndTake(Band& band, double seconds = -1);
    // A band's buffer, to be used again.
    void recycle(Band& band);
    // Synchronous: decodes the next band of the job at the head; false when
    // there is none, or too many bands wait to be taken.
    bool work();
    // No job left and no band waiting.
    bool idle() const;

private:
    struct Decoding;

    void startWorker();
    void run();
    // One band of the head job, outside the lock; false when the job is let
    // go (stopped, or no longer at the head) and nothing was queued.
    bool decodeOne(std::unique_lock<std::mutex>& lock);
    bool headIs(uint64_t id) const { return !m_jobs.empty() && m_jobs.front().id == id; }
    // Lets the picture being decoded go when its job is no longer at the
    // head (called by the decoder's own thread, with the lock held).
    void letGoUnlessAtHead(std::unique_lock<std::mutex>& lock);
    std::vector<uint8_t> buffer(size_t bytes);
    // Ends the queued jobs of the failed job's file and size (lock held):
    // their failed bands, with the same reason.
    std::vector<Band> failSharers(const Job& failed, const std::string& why);

    Mode m_mode; // synchronous also when no thread could be made
    mutable std::mutex m_lock;
    std::condition_variable m_changed; // jobs set, a band taken, or stopping: the worker looks again
    std::condition_variable m_queued;  // a band queued or a job over: the main thread looks again
    std::deque<Job> m_jobs;
    std::unordered_set<uint64_t> m_over; // jobs whose last band was queued
    std::deque<Band> m_bands;
    std::vector<std::vector<uint8_t>> m_spare;
    size_t m_bytesWaiting = 0;
    bool m_stopping = false;
    bool m_busy = false; // the worker decodes outside the lock
    std::unique_ptr<Decoding> m_decoding; // the worker's (or work's) alone
    std::thread m_worker;
};

} // namespace engine
