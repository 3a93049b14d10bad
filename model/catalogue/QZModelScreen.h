#pragma once

#include "model/framework/QZModelCompound.h"
#include "model/framework/QZModelLinks.h"

#include <functional>
#include <vector>

namespace engine {
class CCArray;
}
class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributeSound;

// One screen of the project: its key, the objects placed on it, its open,
// idle and close animation lengths, its advertisement settings and music.
class QZModelScreen : public QZModelCompound, public QZScreenModelLink {
public:
    explicit QZModelScreen(const std::string& name = "Untitled");
    ~QZModelScreen() override;

    void loadAttributes(engine::PropertyListView dictionary) override;
    engine::CCDictionary* attributesDictionary() override;
    void loadConnections(engine::PropertyListView dictionary) override;
    engine::CCDictionary* connectionsDictionary() override;
    QZModel* duplicate() override;
    void copyAttributes(QZModel* source) override;

    // QZScreenModelLink
    std::vector<QZModel*> childrenOfClasses(std::initializer_list<std::string_view> classNames) const override;
    void refreshButtonChoices(QZNodeUI* node) override;

    int childCount() const;
    std::vector<QZModel*> screenChildren() const;
    void addScreenChild(QZModel* child);
    const std::string& key() const { return m_key; }
    void setKey(const std::string& key) { m_key = key; }
    std::string adInterstitial() const;
    std::string adBanner() const;
    int adInterstitialFrequency() const;
    int adBannerFrequency() const;
    QZModel* music() const;
    bool loopMusic() const;
    int openFrames() const { return m_openFrames; }
    int idleFrames() const { return m_idleFrames; }
    int closeFrames() const { return m_closeFrames; }
    bool loopIdleAnimation() const { return m_loopIdleAnimation; }
    int interstitialCounter() const { return m_interstitialCounter; }
    void setInterstitialCounter(int count) { m_interstitialCounter = count; }
    int bannerCounter() const { return m_bannerCounter; }
    void setBannerCounter(int count) { m_bannerCounter = count; }
    // Whether the next showing of ads puts up a banner.
    bool shouldShowBanner() const;

    // The progress store's "ads removed" flag; it lives in a higher layer,
    // which installs the query at start-up (without one, ads are not removed).
    static void setAdsRemovedQuery(std::function<bool()> query);
    static bool hasAdsRemovedQuery();
    static QZModelScreen* screenContaining(const QZModel* model);
    static QZModelScreen* findOrCreate(const std::string& key);
    static std::string nextFreeUiKey();

protected:
    QZModelScreen(const std::string& className, const std::string& name);
    QZPAttributeEnum* m_adInterstitial;
    QZPAttributeEnum* m_adBanner;
    QZPAttributeFloat* m_adInterstitialFrequency;
    QZPAttributeFloat* m_adBannerFrequency;
    QZPAttributeSound* m_music;
    QZPAttributeBoolean* m_loopMusic;
    QZPAttributeEnum* m_backgroundScene;

private:
    int m_interstitialCounter = 0;
    int m_bannerCounter = 0;
    engine::CCArray* m_children;
    std::string m_key;
    bool m_loopIdleAnimation = false;
    int m_openFrames = 40;
    int m_idleFrames = 40;
    int m_closeFrames = 0;
};
