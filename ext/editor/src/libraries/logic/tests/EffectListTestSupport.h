#pragma once

#include "Effect/Object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace EffectTest {

// Plain effect records of the given ids, owned by the fixture, for the helpers that look at nothing but ids.
class EffectListFixture : public ::testing::Test
{
protected:
    Effect::EffectList make(std::vector<std::uint32_t> const& ids)
    {
        Effect::EffectList list;
        for (std::uint32_t id : ids) {
            m_effects.push_back(std::make_unique<Effect::Object>());
            m_effects.back()->id = id;
            list.push_back(m_effects.back().get());
        }
        return list;
    }

    static std::vector<std::uint32_t> ids(Effect::EffectList const& list)
    {
        std::vector<std::uint32_t> result;
        for (Effect::Object const* effect : list)
            result.push_back(effect->id);
        return result;
    }

private:
    std::vector<std::unique_ptr<Effect::Object>> m_effects;
};

} // namespace EffectTest
