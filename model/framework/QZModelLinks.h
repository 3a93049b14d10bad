#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class QZModel;
class QZNodeUI;

// Narrow interfaces through which the framework reaches model classes of the
// catalogue. A catalogue class inherits the interface next to its model base
// and the framework finds it with dynamic_cast, so nothing here depends on
// the catalogue being linked or registered.

// Implemented by QZModelAnimation.
class QZAnimationModelLink {
public:
    virtual ~QZAnimationModelLink() = default;
    virtual bool isLooped() const = 0;
    virtual void setLooped(bool looped) = 0;
    virtual void setDuration(float seconds) = 0;
    virtual unsigned int childCount() const = 0;
    // Appends a child model (and keeps the children in depth order).
    virtual void addAnimationChild(QZModel* child) = 0;
    // Unregisters every child and empties the list.
    virtual void removeAllChildren() = 0;
};

// Implemented by QZModelSpriteContainer.
class QZSpriteContainerLink {
public:
    virtual ~QZSpriteContainerLink() = default;
    virtual void setUseEffects(bool useEffects) = 0;
    virtual int frameCount() const = 0;
};

// Implemented by QZModelScreen (and so QZModelScreenScene).
class QZScreenModelLink {
public:
    virtual ~QZScreenModelLink() = default;
    // The children whose class is any of the names, in the screen's order:
    // one walk over what may be tens of thousands of placed objects.
    virtual std::vector<QZModel*> childrenOfClasses(std::initializer_list<std::string_view> classNames) const = 0;
    std::vector<QZModel*> childrenOfClass(const std::string& className) const { return childrenOfClasses({className}); }
    virtual void refreshButtonChoices(QZNodeUI* node) = 0;
};

// Implemented by QZModelObjectButton (and the lock button).
class QZNavigationButtonLink {
public:
    virtual ~QZNavigationButtonLink() = default;
    virtual bool isNavigationButton() const = 0;
};
