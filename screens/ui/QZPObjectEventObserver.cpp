/*
 * Redirects the UI layer when its model's event happens, polling on each update. update reads the
 * model's event type and tests it against the context. Game over and the score limits are tested
 * on every update, while the second-play and last-scene tests run once per observer and then clear
 * m_armed. redirect sends the context to the screen named by the model, with its field restart and
 * pause options.
 */
#include "screens/ui/QZPObjectEventObserver.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "services/QZPScoreRecord.h"
#include "model/catalogue/QZModelObjectEventObserver.h"
#include "screens/ui/EventObserverContext.h"

#include <utility>

namespace {

// A table row: the event type string, the score value it reads, and the line logged on a hit.
struct ScoreEvent {
    const char* eventType;
    float (*value)(const QZPScoreRecord& record);
    const char* logLine;
};

// update matches a score event type by string against this table; a type in neither this table nor
// the named events does nothing.
const ScoreEvent kScoreEvents[] = {
    {"kScoreSessionDistance", [](const QZPScoreRecord& r) { return r.distance.session; },
     "[QZPObjectEventObserver] an event observer got session distance limit"},
    {"kScoreSessionPoints", [](const QZPScoreRecord& r) { return static_cast<float>(r.points.session); },
     "[QZPObjectEventObserver] an event observer got session points limit"},
    {"kScoreSessionCoins", [](const QZPScoreRecord& r) { return static_cast<float>(r.coins.session); },
     "[QZPObjectEventObserver] an event observer got session coins limit"},
    {"kScoreTotalDistance", [](const QZPScoreRecord& r) { return r.distance.total; },
     "[QZPObjectEventObserver] an event observer got total distance limit"},
    {"kScoreTotalPoints", [](const QZPScoreRecord& r) { return static_cast<float>(r.points.total); },
     "[QZPObjectEventObserver] an event observer got total points limit"},
    {"kScoreTotalCoins", [](const QZPScoreRecord& r) { return static_cast<float>(r.coins.total); },
     "[QZPObjectEventObserver] an event observer got total coins limit"},
    {"kScoreBestDistance", [](const QZPScoreRecord& r) { return r.distance.best; },
     "[QZPObjectEventObserver] an event observer got best distance limit"},
    {"kScoreBestPoints", [](const QZPScoreRecord& r) { return static_cast<float>(r.points.best); },
     "[QZPObjectEventObserver] an event observer got best points limit"},
    {"kScoreBestCoins", [](const QZPScoreRecord& r) { return static_cast<float>(r.coins.best); },
     "[QZPObjectEventObserver] an event observer got best coins limit"},
};

} // namespace

QZPObjectEventObserver* QZPObjectEventObserver::create(QZModelObjectEventObserver* model,
                                                       std::shared_ptr<EventObserverContext> context)
{
    auto* observer = new QZPObjectEventObserver();
    observer->init();
    observer->autorelease();
    // A null context falls back to the shared one.
    observer->m_context = context ? std::move(context) : EventObserverContext::shared();
    observer->setModel(model);
    return observer;
}

void QZPObjectEventObserver::update(float)
{
    // Without a model or a UI layer nothing is tested, and m_armed stays set, so once-only events
    // wait for a UI layer.
    if (!m_model || !m_context->hasUiLayer()) return;
    const std::string eventType = m_model->eventType();

    if (eventType == "kGameOver") {
        // This is not disarmed: it redirects on every update while the game is over.
        if (!m_context->isGameOver()) return;
        debugLog("[QZPObjectEventObserver] Got Game OVER in observer");
        redirect();
        return;
    }
    if (eventType == "kSecondPlay") {
        if (!m_armed) return;
        m_armed = false;
        const std::string screenName = m_context->uiScreenName();
        // For example, with playsBeforeRedirect 2 and a stored count of 1, the count becomes 2 and
        // there is no redirect; an observer that later sees 2 redirects.
        if (m_context->screenPlayedCount(screenName) >= m_model->playsBeforeRedirect())
            redirect();
        else
            m_context->incrementScreenPlayed(screenName);
        return;
    }
    if (eventType == "kLastScene") {
        if (!m_armed) return;
        m_armed = false;
        if (!isLastSection(m_context->destinationSectionId())) return;
        debugLog("[QZPObjectEventObserver] Got \"Last Scene\" event in observer");
        redirect();
        return;
    }
    for (const ScoreEvent& event : kScoreEvents) {
        if (eventType != event.eventType) continue;
        // A value equal to the limit redirects; a lower one waits for the next update.
        if (event.value(m_context->currentScoreRecord()) < m_model->limitNumber()) return;
        debugLog("%s", event.logLine);
        redirect();
        return;
    }
}

// Section ids of 0 or less are never last. For sections 1 and 2 of screen A and 3 of screen B in
// that order, section 2 is last and section 1 is not.
bool QZPObjectEventObserver::isLastSection(int sectionId) const
{
    if (sectionId <= 0) return false;
    const std::vector<ScreenGraph::Section> sections = m_context->levelSections();
    const ScreenGraph::Section* found = nullptr;
    const ScreenGraph::Section* lastOfScreen = nullptr;
    for (const ScreenGraph::Section& section : sections) {
        if (!found && section.id == sectionId) found = &section;
        // Only sections at or after the found one update lastOfScreen, so list order decides which
        // one is last.
        if (found && section.parentScreenId == found->parentScreenId) lastOfScreen = &section;
    }
    return found && lastOfScreen && lastOfScreen->id == sectionId;
}

void QZPObjectEventObserver::redirect()
{
    // The redirect may replace the scene that holds this observer.
    engine::RefPtr<engine::CCObject> keep(this);
    // Only a checkpoint-start function leaves the field running without a restart.
    const bool restartField = m_model->function() != "kStartCheckpointEvent";
    const FieldPause pause = m_model->pauseCurrentWorld() ? FieldPause::Pause : FieldPause::Resume;
    m_context->goToScreen(m_model->name(), 0, restartField, pause, true);
}
