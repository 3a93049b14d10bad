/*
 * Drives a label object from its model. The constructor adds the model's label as the child tagged
 * kLabelTag. Each update first advances the life time and starts a one-time fade of all children
 * after "Autohide" seconds. It then sets the label's rotation, scale, position and, unless fading,
 * opacity from the model's curves at that life time and state. Finally it rewrites the text for
 * score and loading-counter actions.
 */
#include "objects/QZPObjectText.h"

#include "engine/actions/CCFadeTo.h"
#include "engine/base/CLocale.h"
#include "engine/scene/CCLabelBMFont.h"
#include "model/catalogue/QZModelObjectLabel.h"
#include "model/framework/QZModelController.h"
#include "objects/QZPObjectTextScore.h"

#include <algorithm>

namespace {

constexpr float kFadeSeconds = 2.0f;

} // namespace

QZPObjectText* QZPObjectText::create(QZModelObjectLabel* model)
{
    if (!model) return nullptr;
    auto* text = new QZPObjectText(model);
    text->autorelease();
    return text;
}

QZPObjectText::QZPObjectText(QZModelObjectLabel* model) : m_model(model)
{
    setTypeFlags(kObjectTypeText);
    // When createLabel gives null there is no label child, and update stops after its fade step.
    if (engine::CCLabelBMFont* label = model->createLabel()) addChild(label, model->zDepth(), kLabelTag);
}

QZModel* QZPObjectText::model() const
{
    return m_model;
}

void QZPObjectText::restart()
{
    m_lifeTime = 0;
}

void QZPObjectText::update(float dt)
{
    m_lifeTime += dt;

    const float autohide = m_model->autohide();
    // With "Autohide" 3, the fade starts on the first update at which the life time reaches 3.0,
    // and only once, because m_fading stays set.
    if (autohide > 0 && isVisible() && !m_fading && m_lifeTime >= autohide) {
        if (engine::CCArray* children = getChildren())
            for (engine::CCObject* child : *children)
                static_cast<engine::CCNode*>(child)->runAction(engine::CCFadeTo::create(kFadeSeconds, 0));
        m_fading = true;
    }

    auto* label = dynamic_cast<engine::CCLabelBMFont*>(getChildByTag(kLabelTag));
    if (!label) return;
    const auto state = static_cast<unsigned int>(m_animationState);
    label->setRotation(m_model->rotationAt(m_lifeTime, state));
    const engine::CCPoint scale = m_model->scaleAt(m_lifeTime, state);
    label->setScaleX(scale.x);
    label->setScaleY(scale.y);
    label->setPosition(m_model->stickToEdge() ? m_model->edgeStickPosition(m_lifeTime, state)
                                              : m_model->positionAt(m_lifeTime, state));
    // Once fading, the opacity is left to the fade action so that the model's curve does not
    // overwrite it.
    if (!m_fading) {
        const float opacity = std::clamp(m_model->opacityAt(m_lifeTime, state), 0.0f, 1.0f);
        label->setOpacity(static_cast<GLubyte>(engine::saturatingInt(opacity * 255)));
    }

    const std::string& action = m_model->action();
    // The text is set again on every update, so score changes show up one frame later at most.
    if (action == "kScoreVector") {
        const QZPScoreRecord& record = text_score::recordForWorld(m_model->world());
        label->setString(text_score::text(record, m_model->scoreType(), m_model->amount()).c_str());
    } else if (action == "kLoadingCounter") {
        label->setString(engine::formatC("%d", QZModelController::sharedInstance()->loadProgress()).c_str());
    }
}
