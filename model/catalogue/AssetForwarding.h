#pragma once

// Placed objects answer most getters from their asset. This is that answer:
// the asset's own, or the empty value of the type (null, false, 0, "") when
// the object has no asset of the right class.
template <class Asset, class Result>
Result fromAsset(const Asset* asset, Result (Asset::*getter)() const)
{
    return asset ? (asset->*getter)() : Result();
}
