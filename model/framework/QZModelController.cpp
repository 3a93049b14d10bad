/*
 * Keeps every model of the project in one shared store: a registry of creators by class name, a
 * by-id index where the first model under an id wins, and per-class lists. sharedInstance builds
 * the store on first use; its constructor registers the framework creators and then runs the
 * catalogue registrar. Models enter through addModel or adoptModel and leave through removeModel.
 * Both paths go through didAddModel or didRemoveModel, which keep a particles model's emitters in
 * step and, while auto refresh is on, refresh the choice lists of the model's class. clean
 * releases each registered model once and resets ids and the load cursor.
 */
#include "model/framework/QZModelController.h"

#include "engine/base/Base.h"
#include "model/framework/QZModel.h"
#include "model/framework/QZModelFiles.h"
#include "model/framework/QZModelGeneralSettings.h"
#include "model/framework/QZNodeUI.h"
#include "model/framework/QZPAttributeParticlesEmitters.h"

#include <algorithm>

using namespace engine;

namespace {

// g_shared is set by the constructor and cleared by the destructor only while it still names that
// store. g_registrar outlives stores, so every later store runs it too.
QZModelController* g_shared = nullptr;
QZModelController::CatalogueRegistrar g_registrar = nullptr;

QZModelRefreshHooks& hooks()
{
    // A function-local static, so the hooks exist as soon as they are asked for, even before any
    // store is built.
    static QZModelRefreshHooks instance;
    return instance;
}

// Ids are written "%d" in places, so new ones stay below 2^31.
constexpr unsigned int kMaxId = 0x7FFFFFFFu;

// Gathers the emitters of every emitter-list attribute of the particles model, in attribute order;
// with no such attribute the list is empty.
std::vector<QZModel*> emittersOf(QZModel* particles)
{
    std::vector<QZModel*> result;
    for (int i = 0; i < particles->attributeCount(); ++i)
        if (auto* list = dynamic_cast<QZPAttributeParticlesEmitters*>(particles->attributeAt(i)))
            result.insert(result.end(), list->emitters().begin(), list->emitters().end());
    return result;
}

void runHook(const std::function<void()>& hook)
{
    if (hook) hook();
}

// The choice lists that list models of the class, refreshed when one such
// model comes or goes.
void refreshChoicesOf(const std::string& className)
{
    const QZModelRefreshHooks& refresh = hooks();
    if (className == "QZNodeScene") {
        runHook(refresh.labelRefreshAll);
    } else if (className == "QZModelObjectLockButton") {
        runHook(refresh.unlockerRefreshAllButtonChoices);
    } else if (className == "QZModelAssetCharacter") {
        runHook(refresh.unlockerRefreshAllCharacterChoices);
        runHook(refresh.buttonCharacterUnlockRefreshAll);
    } else if (className == "QZModelAssetPowerup") {
        runHook(refresh.buttonPowerupRefreshAll);
        runHook(refresh.buttonPurchaseRefreshAll);
    }
}

} // namespace

QZModelController* QZModelController::sharedInstance()
{
    if (!g_shared) new QZModelController(); // the constructor makes itself the shared store
    return g_shared;
}

void QZModelController::destroySharedInstance() { delete g_shared; }

QZModelController::QZModelController() : m_loadCursor(std::make_unique<QZModelLoadCursor>())
{
    g_shared = this;
    registerCreators();
    // Runs after registerCreators, so any creator it registers under a framework name replaces the
    // default through registerClass.
    if (g_registrar) g_registrar(*this);
}

QZModelController::~QZModelController()
{
    clean();
    if (g_shared == this) g_shared = nullptr;
}

void QZModelController::modelChanged(QZModel* /*model*/) {}

void QZModelController::setCatalogueRegistrar(CatalogueRegistrar registrar)
{
    g_registrar = registrar;
    if (g_shared && registrar) registrar(*g_shared);
}

void QZModelController::setRefreshHooks(const QZModelRefreshHooks& refreshHooks) { hooks() = refreshHooks; }

const QZModelRefreshHooks& QZModelController::refreshHooks() { return hooks(); }

bool QZModelController::isAutoRefreshOn() { return !g_shared || g_shared->m_autoRefresh; }

// Registry ---------------------------------------------------------------

void QZModelController::registerClass(const std::string& className, QZModelCreator creator)
{
    // A name is appended to the order only on first registration; registering it again replaces
    // the creator but keeps its place.
    if (m_creators.find(className) == m_creators.end()) m_classOrder.push_back(className);
    m_creators[className] = std::move(creator);
}

bool QZModelController::hasCreator(const std::string& className) const
{
    const auto it = m_creators.find(className);
    return it != m_creators.end() && it->second;
}

QZModelCreator QZModelController::creatorOf(const std::string& className) const
{
    const auto it = m_creators.find(className);
    return it == m_creators.end() ? QZModelCreator() : it->second;
}

QZModel* QZModelController::constructModel(const std::string& className) const
{
    const auto it = m_creators.find(className);
    if (it == m_creators.end() || !it->second) return nullptr;
    return it->second();
}

QZModel* QZModelController::createModel(const std::string& className)
{
    // Ids are handed out free, so the store only refuses a model whose
    // creator gave it a taken id; the caller may still use it this frame.
    QZModel* model = constructModel(className);
    return model ? adoptModel(model, -1) : nullptr;
}

// Registration -----------------------------------------------------------

unsigned int QZModelController::nextId()
{
    // Skips ids in use, so a model made before or after loading never takes
    // (or is refused for) the id of a model that is already registered.
    for (unsigned int tries = 0; tries <= kMaxId; ++tries) {
        // The counter wraps from kMaxId back to 1, so 0 is never handed out. With the counter at 0
        // and id 1 free, the first call returns 1; if ids 1 and 2 are taken, it returns 3.
        m_idCounter = m_idCounter >= kMaxId ? 1 : m_idCounter + 1;
        if (!m_modelsById.contains(m_idCounter)) return m_idCounter;
    }
    return m_idCounter;
}

bool QZModelController::isRegistered(const QZModel* model) const
{
    // Checks that the id's entry holds this very model, not just that the id is taken, so a
    // refused model with a clashing id reads as unregistered.
    return model && m_modelsById.holds(model->id(), model);
}

void QZModelController::addModel(QZModel* model, int index)
{
    if (!model) return;
    if (m_modelsById.contains(model->id())) return;
    m_modelsById.add(model->id(), model);
    std::vector<QZModel*>& list = m_modelsByClass[model->classNameRef()];
    // The cast turns -1 (or any negative index) into a huge value, which falls to push_back. In a
    // list of 5, index 2 inserts at position 2 and index 7 appends.
    if (static_cast<unsigned int>(index) < list.size()) list.insert(list.begin() + index, model);
    else list.push_back(model);
    didAddModel(model);
}

QZModel* QZModelController::adoptModel(QZModel* model, int index)
{
    if (!model) return nullptr;
    addModel(model, index);
    // A refused model is autoreleased, so the caller's one reference goes at the end of the frame
    // while the pointer stays usable now.
    if (!isRegistered(model)) model->autorelease();
    return model;
}

void QZModelController::removeModel(QZModel* model)
{
    if (!model) return;
    // Only this model's own entry goes: another model under the same id stays.
    if (!m_modelsById.remove(model->id(), model)) return;
    model->m_readFromFile = false;
    const auto listIt = m_modelsByClass.find(model->classNameRef());
    if (listIt != m_modelsByClass.end()) {
        auto& list = listIt->second;
        const auto pos = std::find(list.begin(), list.end(), model);
        if (pos != list.end()) list.erase(pos);
    }
    didRemoveModel(model);
}

void QZModelController::changeModelId(QZModel* model, unsigned int oldId)
{
    if (!model) return;
    // Nothing moves unless oldId's first entry is this model, so a model refused under oldId
    // cannot displace the registered one.
    if (m_modelsById.first(oldId) != model) return;
    m_modelsById.remove(oldId, model);
    m_modelsById.add(model->id(), model);
    modelChanged(model);
}

void QZModelController::didAddModel(QZModel* model)
{
    modelChanged(model);
    const std::string& className = model->classNameRef();
    // A particles model brings its emitters into the store: each emitter whose id is free is
    // added, which runs didAddModel for it in turn. The particles class itself refreshes no choice
    // list, hence the early return.
    if (className == "QZModelObjectAssetParticles") {
        for (QZModel* emitter : emittersOf(model))
            if (!m_modelsById.contains(emitter->id())) addModel(emitter, -1);
        return;
    }
    if (m_autoRefresh) refreshChoicesOf(className);
}

void QZModelController::didRemoveModel(QZModel* model)
{
    modelChanged(model);
    const std::string& className = model->classNameRef();
    if (className == "QZModelObjectAssetParticles") {
        // Only emitters registered as themselves are removed, so an emitter that was never added,
        // or whose id another model holds, is left alone.
        for (QZModel* emitter : emittersOf(model))
            if (isRegistered(emitter)) removeModel(emitter);
        return;
    }
    if (m_autoRefresh) refreshChoicesOf(className);
}

// Lookups ----------------------------------------------------------------

std::vector<QZModel*> QZModelController::modelsOfClass(const std::string& className) const
{
    const auto it = m_modelsByClass.find(className);
    return it == m_modelsByClass.end() ? std::vector<QZModel*>() : it->second;
}

std::vector<QZModel*> QZModelController::modelsOfClassNamed(const CCString* className) const
{
    return className ? modelsOfClass(className->string()) : std::vector<QZModel*>();
}

QZModel* QZModelController::firstModelOfClass(const std::string& className) const
{
    const auto it = m_modelsByClass.find(className);
    return it == m_modelsByClass.end() || it->second.empty() ? nullptr : it->second.front();
}

QZModel* QZModelController::modelById(unsigned int id) const
{
    return m_modelsById.first(id);
}

int QZModelController::indexInClass(const QZModel* model) const
{
    if (!model) return -1;
    const auto it = m_modelsByClass.find(model->classNameRef());
    if (it == m_modelsByClass.end()) return -1;
    const auto pos = std::find(it->second.begin(), it->second.end(), model);
    return pos == it->second.end() ? -1 : static_cast<int>(pos - it->second.begin());
}

// Emptying ---------------------------------------------------------------

void QZModelController::clean()
{
    debugLog("[QZModelController] -- Cleaning");
    // Objects waiting in the autorelease pool (nodes removed this frame, the
    // objects of a scene just let go) may still read their models: they go first.
    CCPoolManager::sharedPoolManager()->finalize();
    // A re-keyed model may be listed under more than one id, yet the store
    // holds one reference to it.
    std::vector<QZModel*> models;
    std::unordered_set<const QZModel*> seen;
    seen.reserve(m_modelsById.firstCount());
    m_modelsById.forEach([&](QZModel* model) {
        // Order of first appearance is kept; a model met again under another id is skipped, so
        // each gets exactly one release.
        if (seen.insert(model).second) models.push_back(model);
    });
    // The indexes, error text, id counter and load cursor are all reset before any release, so the
    // releases run against an already empty store.
    m_modelsByClass.clear();
    m_modelsById.clear();
    m_lastError.clear();
    m_idCounter = 0;
    m_loadCursor->reset();
    for (QZModel* model : models) model->release();
    CCPoolManager::sharedPoolManager()->finalize();
    // Auto refresh is turned back on, so a clean also ends any batch that had turned it off.
    m_autoRefresh = true;
}

// Auto refresh -----------------------------------------------------------

void QZModelController::setAutoRefresh(bool enabled, bool refreshNow)
{
    // Setting the current value again does nothing, so turning refresh on twice runs the
    // refreshers at most once.
    if (enabled == m_autoRefresh) return;
    m_autoRefresh = enabled;
    if (enabled && refreshNow) runRefreshers();
}

void QZModelController::runRefreshers()
{
    // Refreshes every list regardless of class, since setAutoRefresh calls this when refresh comes
    // back on after changes that refreshed nothing. QZNodeUI goes first, then the hooks in field
    // order.
    QZNodeUI::refreshAllButtonChoices();
    const QZModelRefreshHooks& refresh = hooks();
    runHook(refresh.labelRefreshAll);
    runHook(refresh.unlockerRefreshAllButtonChoices);
    runHook(refresh.unlockerRefreshAllCharacterChoices);
    runHook(refresh.buttonPowerupRefreshAll);
    runHook(refresh.buttonPurchaseRefreshAll);
    runHook(refresh.buttonCharacterUnlockRefreshAll);
}

// Version ----------------------------------------------------------------

void QZModelController::projectVersion(int& major, int& minor, int& patch) const
{
    major = 2;
    minor = 0;
    patch = 0;
    const QZModelGeneralSettings* settings = QZModelGeneralSettings::instance();
    if (!settings) return;
    const std::string& text = settings->jwVersion()->string();
    // Integer, one character skipped, integer, one skipped, integer; a part
    // that does not read keeps its starting value and ends the reading.
    const char* p = text.c_str();
    // Skips blanks and an optional sign, then reads digits up to the first non-digit. The value
    // stops growing at ten billion, so a long digit run cannot overflow the long long.
    auto readInt = [&p](int& out) {
        while (*p == ' ' || *p == '\t') ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') negative = *p++ == '-';
        if (*p < '0' || *p > '9') return false;
        long long value = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            if (value < 10000000000LL) value = value * 10 + (*p - '0');
        out = saturatingInt(static_cast<double>(negative ? -value : value));
        return true;
    };
    // After each number one character is skipped, whatever it is, and the end of the text stops
    // the reading. For example, "1.4.2" gives 1, 4, 2; "3" gives 3, 0, 0; "2-7" gives 2, 7, 0; and
    // "1.x.5" gives 1, 0, 0 because minor does not read.
    if (!readInt(major) || !*p++) return;
    if (!readInt(minor) || !*p++) return;
    readInt(patch);
}
