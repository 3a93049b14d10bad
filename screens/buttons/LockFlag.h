#pragma once
// One entry of the global lock states, held by its key and looked up on
// every use: the table may rehash or be replaced (loading progress, the
// reset button), so no reference into it is kept. A key never seen counts
// as locked and is entered as such.

#include <string>

class LockFlag {
public:
    explicit LockFlag(std::string key) : m_key(std::move(key)) {}

    const std::string& key() const { return m_key; }
    bool locked() const;
    void setLocked(bool locked) const;

private:
    std::string m_key;
};
