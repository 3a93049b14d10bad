/*
 * Implements the path model, named Path, with rotation, scale and opacity turned off and its
 * following settings held as attributes. The points are kept in m_points rather than in an
 * attribute, so loading, saving and copying each extend the base step to carry them. update
 * refills the Asset choices from the controller's obstacle assets, and loadAttributes decides
 * whether Image Transition is shown.
 */
#include "model/catalogue/QZModelObjectAssetPath.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "model/catalogue/QZStoreAccess.h"
#include "model/framework/QZModelController.h"
#include "model/framework/QZPAttributeBoolean.h"
#include "model/framework/QZPAttributeEnum.h"
#include "model/framework/QZPAttributeFloat.h"
#include "model/framework/QZPAttributePoint.h"
#include "model/framework/QZPAttributeString.h"

using engine::CCArray;
using engine::CCDictionary;
using engine::CCString;

QZModelObjectAssetPath::QZModelObjectAssetPath() : QZModelObjectAsset("QZModelObjectAssetPath")
{
    nameAttribute()->setValue("Path");
    disableRotationScaleAndOpacity();
    addAttribute("Properties", kQZPAttributeGroup);
    m_searchRadius = addAttributeOf<QZPAttributeFloat>("Search Radius", kQZPAttributeFloat);
    m_searchRadius->setValueAndDefault(50);
    m_speed = addAttributeOf<QZPAttributeFloat>("Speed", kQZPAttributeFloat);
    m_speed->setValueAndDefault(50);
    m_attractionForce = addAttributeOf<QZPAttributeFloat>("Attraction Force", kQZPAttributeFloat);
    m_attractionForce->setValueAndDefault(50);
    // Attraction Force is bounded to 0 .. 100 and starts at 50.
    m_attractionForce->setMin(0);
    m_attractionForce->setMax(100);
    m_keepVelocity = addAttributeOf<QZPAttributeBoolean>("Keep Velocity", kQZPAttributeBoolean);
    m_keepVelocity->setValueAndDefault(true);
    m_imageDirection = addAttributeOf<QZPAttributeBoolean>("Image Direction", kQZPAttributeBoolean);
    m_playMode = addAttributeOf<QZPAttributeEnum>("Play Mode", kQZPAttributeEnum);
    m_playMode->addItem("Single", "kPlayModeSingle");
    m_playMode->addItem("Loop", "kPlayModeLoop");
    m_playMode->addItem("Ping Pong", "kPlayModePingPong");
    m_affectedAsset = addAttributeOf<QZPAttributeEnum>("Affected Asset", kQZPAttributeEnum);
    m_affectedAsset->addItem("All", "kAll");
    m_affectedAsset->addItem("Characters", "kCharacter");
    m_affectedAsset->addItem("Assets", "kAssets");
    m_asset = addAttributeOf<QZPAttributeEnum>("Asset", kQZPAttributeEnum);
    m_asset->addItem("All", "-1");
    // Asset starts with only All, keyed -1, and is hidden; update adds the obstacles.
    m_asset->setVisible(false);
    m_imageTransition = addAttributeOf<QZPAttributeEnum>("Image Transition", kQZPAttributeEnum);
    m_imageTransition->addItem("Rotate", "kRotate");
    m_imageTransition->addItem("Flip", "kFlip");
    // Stays hidden until loadAttributes finds a ping-pong path that turns its image.
    m_imageTransition->setVisible(false);
}

void QZModelObjectAssetPath::update(float /*dt*/)
{
    // Each call adds All first, then one item per obstacle. The label is the obstacle's name and
    // the key is its id printed as unsigned decimal, e.g. id 17 gives "17".
    m_asset->addItem("All", "-1");
    for (QZModel* obstacle : QZModelController::sharedInstance()->modelsOfClass("QZModelAssetObstacle")) {
        m_asset->addItem(obstacle->name(), engine::formatC("%u", obstacle->id()));
    }
}

void QZModelObjectAssetPath::loadAttributes(engine::PropertyListView dictionary)
{
    // The base load runs first, so Image Direction and Play Mode hold their loaded values before
    // the visibility check below.
    QZModelObjectAsset::loadAttributes(dictionary);
    if (dictionary) {
        // Only text elements are read, each parsed as a point; other elements are skipped. Points
        // are appended after any already held.
        if (const engine::PropertyListView points = dictionary.arrayForKey("points")) {
            for (const engine::PropertyListView element : points) {
                if (element.isText()) m_points.push_back(element.text().pointValue());
            }
        }
    }
    // Runs even with a null dictionary. It is true only with Image Direction on and the
    // kPlayModePingPong key, e.g. Loop keeps Image Transition hidden.
    const bool turns = m_imageDirection->value() && m_playMode->valueRef() == "kPlayModePingPong";
    m_imageTransition->setVisible(turns);
}

CCDictionary* QZModelObjectAssetPath::attributesDictionary()
{
    CCDictionary* dictionary = QZModelObjectAsset::attributesDictionary();
    CCArray* points = CCArray::create();
    // Each point becomes text like {1.500,2.000}, the form loadAttributes reads back, so a round
    // trip keeps three decimals.
    for (const engine::CCPoint& p : m_points) points->addObject(CCString::create(engine::formatC("{%.3f,%.3f}", p.x, p.y)));
    dictionary->setObject(points, "points");
    return dictionary;
}

void QZModelObjectAssetPath::copyAttributes(QZModel* source)
{
    QZModelObjectAsset::copyAttributes(source);
    // Points are copied only from another path; any other source leaves m_points unchanged.
    if (auto* path = dynamic_cast<QZModelObjectAssetPath*>(source)) m_points = path->m_points;
}

QZModel* QZModelObjectAssetPath::duplicate()
{
    // Returns a registered copy built on a fresh path.
    return QZStoreAccess::registeredCopy(new QZModelObjectAssetPath(), this);
}

float QZModelObjectAssetPath::searchRadius() const { return m_searchRadius->value(); }
float QZModelObjectAssetPath::speed() const { return m_speed->value(); }
float QZModelObjectAssetPath::attractionForce() const { return m_attractionForce->value(); }
bool QZModelObjectAssetPath::keepVelocity() const { return m_keepVelocity->value(); }
bool QZModelObjectAssetPath::imageDirection() const { return m_imageDirection->value(); }
std::string QZModelObjectAssetPath::playMode() const { return m_playMode->value(); }
std::string QZModelObjectAssetPath::affectedAsset() const { return m_affectedAsset->value(); }
std::string QZModelObjectAssetPath::asset() const { return m_asset->value(); }
std::string QZModelObjectAssetPath::imageTransition() const { return m_imageTransition->value(); }
