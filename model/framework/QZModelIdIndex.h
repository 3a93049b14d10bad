#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

class QZModel;

// The model store's index of registered models by id. An id lists models in
// the order they came; the first is the one a look-up finds (a re-keyed model
// may join an id another model holds, and waits behind it). The first models
// sit in pages of 64 consecutive ids, found through a small open-addressed
// table of pages: a project numbers its models in a row and the loader makes
// and looks them up in that order, so neighbouring ids share a page and a
// cache line, and a look-up of an id is a look-up of its page (most often the
// one before) and one load. A page goes when its last model goes, so sparse
// ids cost a page each at worst.
class QZModelIdIndex {
public:
    QZModelIdIndex();
    ~QZModelIdIndex();
    QZModelIdIndex(const QZModelIdIndex&) = delete;
    QZModelIdIndex& operator=(const QZModelIdIndex&) = delete;

    QZModel* first(unsigned int id) const
    {
        const Page* page = pageOf(id >> kPageBits);
        return page ? page->models[id & kPageMask] : nullptr;
    }
    bool contains(unsigned int id) const { return first(id) != nullptr; }
    // Whether the model is listed under the id (first or later).
    bool holds(unsigned int id, const QZModel* model) const;
    // Lists the model last under the id.
    void add(unsigned int id, QZModel* model);
    // Takes the model's own entry from the id's list (the next one becomes
    // first); false when the model is not listed there.
    bool remove(unsigned int id, const QZModel* model);
    void clear();
    std::size_t firstCount() const { return m_size; }

    // Every listed entry (a model listed under two ids comes twice).
    template <class Visit> void forEach(Visit&& visit) const
    {
        for (const std::unique_ptr<Page>& page : m_pages)
            if (page)
                for (QZModel* model : page->models)
                    if (model) visit(model);
        for (const auto& [id, models] : m_later)
            for (QZModel* model : models) visit(model);
    }

private:
    static constexpr unsigned int kPageBits = 6;
    static constexpr unsigned int kPageSize = 1u << kPageBits;
    static constexpr unsigned int kPageMask = kPageSize - 1;

    struct Page {
        QZModel* models[kPageSize] = {};
        unsigned int used = 0; // models listed first here
    };
    struct Slot {
        unsigned int number = 0; // the page number (id >> kPageBits)
        unsigned int page = 0;   // its place in m_pages plus one; 0: free
    };

    Page* pageOf(unsigned int number) const
    {
        if (number == m_lastNumber && m_lastPage) return m_lastPage;
        if (m_slots.empty()) return nullptr;
        const Slot& slot = m_slots[probe(number)];
        if (!slot.page) return nullptr;
        m_lastNumber = number;
        m_lastPage = m_pages[slot.page - 1].get();
        return m_lastPage;
    }
    std::size_t home(unsigned int number) const;
    // The slot holding the page number, or the free slot where it would go.
    std::size_t probe(unsigned int number) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t index = home(number);
        while (m_slots[index].page && m_slots[index].number != number) index = (index + 1) & mask;
        return index;
    }
    Page& pageFor(unsigned int number);
    void dropPage(unsigned int number);
    void grow();

    std::vector<Slot> m_slots; // a power of two in size, at most half full
    std::vector<std::unique_ptr<Page>> m_pages; // null: a place free for the next page
    std::vector<unsigned int> m_freePlaces;     // places in m_pages to reuse
    std::size_t m_size = 0;
    // The page found last: look-ups come in runs of neighbouring ids.
    mutable unsigned int m_lastNumber = 0;
    mutable Page* m_lastPage = nullptr;
    std::unordered_map<unsigned int, std::vector<QZModel*>> m_later; // rare: models behind the first
};
