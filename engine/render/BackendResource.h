#pragma once

namespace engine {

// What a drawing backend keeps for one texture or shader program (GPU names,
// uniform locations, the values it sent last). The texture or program owns
// it, so it goes with them; only the backend that made it looks inside.
class BackendResource {
public:
    BackendResource() = default;
    virtual ~BackendResource() = default;
    BackendResource(const BackendResource&) = delete;
    BackendResource& operator=(const BackendResource&) = delete;
};

} // namespace engine
