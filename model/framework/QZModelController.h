#pragma once

#include "engine/base/PropertyListView.h"
#include "model/framework/QZModelIdIndex.h"
#include "model/framework/QZModelLoadCursor.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class CCDictionary;
class CCString;
}

class QZModel;

// Makes a new model with one reference (which the store takes on registration).
using QZModelCreator = std::function<QZModel*()>;

// Choice-list refreshers that the catalogue's classes provide. Each is
// optional; the store runs them in the order of the fields.
struct QZModelRefreshHooks {
    std::function<void()> labelRefreshAll;                    // QZModelObjectLabel::refreshAll
    std::function<void()> unlockerRefreshAllButtonChoices;    // QZModelObjectUnlocker
    std::function<void()> unlockerRefreshAllCharacterChoices; // QZModelObjectUnlocker
    std::function<void()> buttonPowerupRefreshAll;            // QZModelObjectButtonPowerup::refreshAll
    std::function<void()> buttonPurchaseRefreshAll;           // QZModelObjectButtonPurchase::refreshAll
    std::function<void()> buttonCharacterUnlockRefreshAll;    // QZModelObjectButtonCharacterUnlock::refreshAll
};

// The one model store: class creators by name, models by class and by id,
// id hand-out, the project loader and the choice-list auto refresh.
class QZModelController {
public:
    using CatalogueRegistrar = void (*)(QZModelController& store);

    static QZModelController* sharedInstance();
    // Deletes the shared store (tests); the running program keeps it.
    static void destroySharedInstance();

    QZModelController();
    QZModelController(const QZModelController&) = delete;
    QZModelController& operator=(const QZModelController&) = delete;
    virtual void modelChanged(QZModel* model);
    virtual ~QZModelController();

    // Registry. All 68 project class names are registered from the start;
    // until the catalogue replaces a creator, a name builds its nearest
    // framework base class under that class name.
    void registerClass(const std::string& className, QZModelCreator creator);
    void registerCreators();
    bool hasCreator(const std::string& className) const;
    // The creator registered under the name (empty when none).
    QZModelCreator creatorOf(const std::string& className) const;
    const std::vector<std::string>& registeredClassNames() const { return m_classOrder; }
    size_t registeredClassCount() const { return m_classOrder.size(); }
    // A new unregistered model with one reference for the caller, or null.
    QZModel* constructModel(const std::string& className) const;
    // Constructs and registers at the end of its class list; null without a creator.
    QZModel* createModel(const std::string& className);

    // The catalogue's registration, run now on the shared store (when one
    // exists) and by every store built later, after the framework defaults.
    static void setCatalogueRegistrar(CatalogueRegistrar registrar);
    static void setRefreshHooks(const QZModelRefreshHooks& hooks);
    static const QZModelRefreshHooks& refreshHooks();

    // Registration. addModel does nothing when a registered model already
    // holds the model's id (two models read without an id both hold 0): the
    // refused model stays its caller's, who must release it.
    void addModel(QZModel* model, int index = -1);
    // Takes the caller's one reference to a new model: registers it, or
    // autoreleases it when the store refuses it. Returns the model.
    QZModel* adoptModel(QZModel* model, int index = -1);
    void removeModel(QZModel* model);
    void changeModelId(QZModel* model, unsigned int oldId);
    bool isRegistered(const QZModel* model) const;

    // Lookups, by exact class name.
    std::vector<QZModel*> modelsOfClass(const std::string& className) const;
    std::vector<QZModel*> modelsOfClassNamed(const engine::CCString* className) const;
    template <class T> std::vector<T*> modelsOfClassAs(const std::string& className) const
    {
        std::vector<T*> result;
        for (QZModel* model : modelsOfClass(className))
            if (T* typed = dynamic_cast<T*>(model)) result.push_back(typed);
        return result;
    }
    QZModel* firstModelOfClass(const std::string& className) const;
    QZModel* modelById(unsigned int id) const;
    int indexInClass(const QZModel* model) const;

    // Releases every registered model and resets ids, errors and the loader.
    void clean();

    // What loading one file gives (the values callers have always been given).
    enum LoadResult : int { kLoaded = 0, kNoSuchFile = 1, kUnreadable = 2 };
    // Loading. loadStep reads one file of the folder per call; true when both
    // passes are done.
    LoadResult loadData(const std::string& path, int passFlag);
    bool loadStep(const std::string& folder);
    int loadProgress() const { return m_loadCursor->progress; }
    const std::string& lastError() const { return m_lastError; }
    const QZModelLoadCursor& loadCursor() const { return *m_loadCursor; }

    // Auto refresh of the choice lists.
    void setAutoRefresh(bool enabled, bool refreshNow);
    bool autoRefresh() const { return m_autoRefresh; }
    // The shared store's setting, for link code (on while there is no store).
    static bool isAutoRefreshOn();

    // "_jwVersion" of the general settings as major.minor.patch; 2.0.0 without settings.
    void projectVersion(int& major, int& minor, int& patch) const;

    // The next free id for a new model: never 0, never in use, below 2^31.
    unsigned int nextId();
    unsigned int idCounter() const { return m_idCounter; }

private:
    void didAddModel(QZModel* model);
    void didRemoveModel(QZModel* model);
    void readDictionary(engine::PropertyListView root, int passFlag, const std::string& path);
    void loadModelElement(engine::PropertyListView element, const std::string& path);
    void runRefreshers();

    std::map<std::string, QZModelCreator, std::less<>> m_creators;
    std::vector<std::string> m_classOrder;
    std::unordered_map<std::string, std::vector<QZModel*>> m_modelsByClass;
    QZModelIdIndex m_modelsById; // first entry wins
    std::string m_lastError;
    unsigned int m_idCounter = 0;
    std::unique_ptr<QZModelLoadCursor> m_loadCursor;
    bool m_autoRefresh = true;
};
