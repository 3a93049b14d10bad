#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

class QZModel;

// The model store's index of registered models by id. An id lists models in
// the order they came; the first is the one a look-up finds (a re-keyed model
// may join an id another model holds, and waits behind it). The first models
// sit in one open-addressed table, so a look-up touches one slot: a project
// holds tens of thousands of models and its connections look each up again.
class QZModelIdIndex {
public:
    QZModel* first(unsigned int id) const;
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
        for (const Slot& slot : m_slots)
            if (slot.model) visit(slot.model);
        for (const auto& [id, models] : m_later)
            for (QZModel* model : models) visit(model);
    }

private:
    struct Slot {
        QZModel* model = nullptr; // null: free
        unsigned int id = 0;
    };

    std::size_t home(unsigned int id) const;
    // The slot holding the id, or the free slot where it would go.
    std::size_t probe(unsigned int id) const;
    void grow();
    void eraseSlot(std::size_t index);

    std::vector<Slot> m_slots; // a power of two in size, at most 5/8 full
    std::size_t m_size = 0;
    std::unordered_map<unsigned int, std::vector<QZModel*>> m_later; // rare: models behind the first
};
