/*
 * Plugs display objects into the screens: install registers a builder that turns label models into
 * text objects and hands animation objects one shared part host whose image parts are screen
 * images; uninstall clears both, and installed reports whether the part host is set. The host's
 * image operations each cast the node back to a screen image and forward the call, so they work
 * only on nodes that the host's own createImage made.
 */
#include "desktop/DisplayObjects.h"

#include "model/catalogue/QZModelObjectImage.h"
#include "model/catalogue/QZModelObjectLabel.h"
#include "objects/QZPAnimationObject.h"
#include "objects/QZPAnimationPartHost.h"
#include "objects/QZPObjectText.h"
#include "screens/QZPScreen.h"
#include "screens/ui/QZPObjectImage.h"

#include <memory>

namespace display_objects {

namespace {

// The parts of an animation that are pictures are screen images.
class ScreenImageParts : public QZPAnimationPartHost {
public:
    engine::CCNode* createImage(QZModelObjectImage* model, float speed, bool looped) override
    {
        return QZPObjectImage::create(model, speed, looped);
    }
    void restartImage(engine::CCNode* image) override
    {
        if (auto* part = asImage(image)) part->restart();
    }
    void stopImage(engine::CCNode* image) override
    {
        if (auto* part = asImage(image)) part->stopAnimation();
    }
    void pauseImage(engine::CCNode* image) override
    {
        if (auto* part = asImage(image)) part->pauseAnimation();
    }
    void resumeImage(engine::CCNode* image) override
    {
        if (auto* part = asImage(image)) part->resumeAnimation();
    }
    void showImageFrame(engine::CCNode* image, int frame) override
    {
        if (auto* part = asImage(image)) part->showFrame(frame);
    }
    void setImageOpacityFactor(engine::CCNode* image, float factor) override
    {
        if (auto* part = asImage(image)) part->setOpacityFactor(factor);
    }

private:
    // A node of any other class, or a null node, casts to null, so each forwarding method above
    // does nothing for it instead of failing.
    static QZPObjectImage* asImage(engine::CCNode* node) { return dynamic_cast<QZPObjectImage*>(node); }
};

} // namespace

void install()
{
    QZPScreen::setObjectBuilder("QZModelObjectLabel", [](QZModel* model, QZPScreen*) -> engine::CCNode* {
        return QZPObjectText::create(dynamic_cast<QZModelObjectLabel*>(model));
    });
    // The host is held by shared ownership, so every animation object refers to the same single
    // instance until uninstall replaces it.
    QZPAnimationObject::setPartHost(std::make_shared<ScreenImageParts>());
}

void uninstall()
{
    QZPScreen::setObjectBuilder("QZModelObjectLabel", nullptr);
    QZPAnimationObject::setPartHost(nullptr);
}

bool installed()
{
    // Only the part host is checked, not the label builder; install and uninstall always set and
    // clear the two together.
    return QZPAnimationObject::partHost() != nullptr;
}

} // namespace display_objects
