#pragma once

#include "engine/base/CCObject.h"
#include "services/QZPPowerupRefill.h"

#include <map>

namespace engine {
class CCScheduler;
}
class QZModel;
#include <string>

// The player's progress between runs, kept in the engine's user store: the
// score, checkpoint and lock-state texts, power-up refills and inventory,
// unlocked and selected characters, ads removed, window mode and mutes.
// A store writes nothing before its own load has completed, so that its
// defaults never replace stored progress.
class QZPSettingsController : public engine::CCObject {
public:
    // The shared store, made on first use.
    static QZPSettingsController* shared();
    // The shared store when one exists; never makes one.
    static QZPSettingsController* sharedIfExists();
    static void purge();
    // Every way out of the program calls this first: saves the shared store
    // when one exists (which writes only after its load).
    static void saveBeforeExit();
    // Whether the latest save of any store in this process could not be
    // written (a later save that succeeds clears it); the program's exit
    // status reports it.
    static bool lastSaveFailed();

    QZPSettingsController();
    ~QZPSettingsController() override;

    // Refill timer, every 1.0 s of calendar time.
    void update(float dt) override;
    virtual void save();
    virtual void load();
    void reset();
    void loadInventoryMap();
    bool isLoaded() const { return m_loaded; }

    // An index without entry is unlocked when that character's purchase
    // method is "kFree", locked when there is no such character.
    bool isCharacterUnlocked(unsigned int index);
    void unlockCharacter(unsigned int index);
    int selectedCharacter() const { return m_selectedCharacter; }
    void setSelectedCharacter(int index) { m_selectedCharacter = index; }

    bool isFullscreen() const { return m_fullscreen; }
    void setFullscreen(bool fullscreen) { m_fullscreen = fullscreen; }
    bool isSlowDevice() const { return m_slowDevice; }
    void setSlowDevice(bool slow) { m_slowDevice = slow; }
    bool isAdsRemoved() const { return m_adsRemoved; }
    void setAdsRemoved(bool removed) { m_adsRemoved = removed; }
    bool isEffectsMuted() const { return m_effectsMuted; }
    void setEffectsMuted(bool muted) { m_effectsMuted = muted; }
    bool isMusicMuted() const { return m_musicMuted; }
    void setMusicMuted(bool muted) { m_musicMuted = muted; }

    // Inventory of a model: 0 for none or when absent; setting for none does nothing.
    int inventoryAmount(const QZModel* model) const;
    void setInventoryAmount(const QZModel* model, int amount);
    // The same by model id.
    int inventoryAmountOfId(unsigned int modelId) const;
    void setInventoryAmountOfId(unsigned int modelId, int amount);

    void startRefill(unsigned int powerupId, int minutes, int target);
    // Seconds until the next unit; 0 without a refill of that power-up.
    int refillSecondsLeft(unsigned int powerupId) const;
    const std::map<unsigned int, QZPPowerupRefill>& refills() const { return m_refills; }

    // "ScreenPlayed-<name>": read, and incremented with an immediate write.
    int screenPlayedCount(const std::string& screenName) const;
    void incrementScreenPlayed(const std::string& screenName);

    // Numbered entries read from the user store beyond this many are ignored.
    static constexpr int kMaxStoredEntries = 10000;

private:
    void loadRefills();
    void loadInventory();
    void loadCharacters();

    std::map<unsigned int, QZPPowerupRefill> m_refills;
    std::map<unsigned int, int> m_inventory;
    std::map<unsigned int, bool> m_unlockedCharacters;
    bool m_adsRemoved = false;
    bool m_slowDevice = false;
    bool m_fullscreen = false;
    bool m_effectsMuted = false;
    bool m_musicMuted = false;
    int m_selectedCharacter = 0;
    bool m_loaded = false;
    engine::CCScheduler* m_scheduler = nullptr; // retained: the refill timer's scheduler
};
