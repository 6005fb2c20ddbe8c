#pragma once
// Component-wise closeness of two vectors, with the failing axis named in the message.

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace testsupport {

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

} // namespace testsupport
