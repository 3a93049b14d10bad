#include "desktop/RemainingPictures.h"

#include "engine/platform/CCDirector.h"
#include "engine/platform/CCScheduler.h"
#include "engine/platform/Clock.h"
#include "engine/render/PictureUploads.h"

RemainingPictures::~RemainingPictures()
{
    stop();
}

void RemainingPictures::start()
{
    if (m_running) return;
    m_running = true;
    // At the system's priority: kept when a screen unschedules all it has.
    engine::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, engine::kCCPrioritySystem,
                                                                                  false);
}

void RemainingPictures::update(float /*dt*/)
{
    if (engine::PictureUploads::shared().pump(engine::Clock::seconds() + kSecondsPerFrame)) stop();
}

void RemainingPictures::stop()
{
    if (!m_running) return;
    m_running = false;
    // At the end of the run the director (and its scheduler) may be gone already.
    if (engine::CCDirector* director = engine::CCDirector::existingDirector())
        director->getScheduler()->unscheduleUpdateForTarget(this);
}
