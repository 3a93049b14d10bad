/*
 * Declares the character asset: a constructor that builds all of its attributes, getters that read
 * them, and a loadConnections override that migrates old icon links through the private
 * migrateIconLinks. Each getter returns the current value of one attribute pointer held below, so
 * values are never cached in the class. The pointers are set once in the constructor and are never
 * reassigned in the shown code.
 */
#pragma once

#include "model/catalogue/QZModelAsset.h"

class QZPAttributeAnimation;
class QZPAttributeBoolean;
class QZPAttributeEnum;
class QZPAttributeFloat;
class QZPAttributeSound;
class QZPAttributeString;

// A playable character: its animations, sounds, effects, game-over effects
// and how the player obtains it.
class QZModelAssetCharacter : public QZModelAsset {
public:
    // The default name is the same one that duplicate() gives new copies.
    explicit QZModelAssetCharacter(const std::string& name = "Untitled");

    // Then turns the old "Unlocked Animation" / "Locked Animation" links into
    // a character-icon component.
    void loadConnections(engine::PropertyListView dictionary) override;
    QZModel* duplicate() override;
    // The container that "Default Animation" wraps, or null.
    QZModel* image() const override;

    QZModel* defaultAnimation() const;
    QZModel* shootingAnimation() const;
    QZModel* bulletAnimation() const;
    QZModel* jumpAnimation() const;
    QZModel* moveAnimation() const;
    QZModel* defeatedAnimation() const;
    QZModel* jumpSound() const;
    QZModel* shootSound() const;
    QZModel* defeatedSound() const;
    QZModel* groundCollisionSound() const;
    bool castShadow() const;
    bool autoTilt() const;
    float gameOverDelay() const;
    float cameraShake() const;
    float cameraFlash() const;
    float fallAttribute() const;
    // Gives the stored key of "Purchase Method", not its display label.
    std::string purchaseMethod() const;
    float price() const;
    std::string storeIdentifier() const;
    std::string webLink() const;

private:
    void migrateIconLinks(engine::PropertyListView dictionary);

    // Each field points at an attribute made in the constructor; values are read through it each
    // time rather than copied.
    QZPAttributeAnimation* m_defaultAnimation;
    QZPAttributeAnimation* m_shootingAnimation;
    QZPAttributeAnimation* m_bulletAnimation;
    QZPAttributeAnimation* m_jumpAnimation;
    QZPAttributeAnimation* m_moveAnimation;
    QZPAttributeAnimation* m_defeatedAnimation;
    QZPAttributeSound* m_jumpSound;
    QZPAttributeSound* m_shootSound;
    QZPAttributeSound* m_defeatedSound;
    QZPAttributeSound* m_groundCollision;
    QZPAttributeBoolean* m_castShadow;
    QZPAttributeBoolean* m_autoTilt;
    QZPAttributeFloat* m_gameOverDelay;
    QZPAttributeFloat* m_cameraShake;
    QZPAttributeFloat* m_cameraFlash;
    QZPAttributeFloat* m_fallAttribute;
    QZPAttributeEnum* m_purchaseMethod;
    QZPAttributeFloat* m_price;
    QZPAttributeString* m_storeIdentifier;
    QZPAttributeString* m_webLink;
    // The ad network choice has no getter in this class.
    QZPAttributeEnum* m_adNetwork;
};
