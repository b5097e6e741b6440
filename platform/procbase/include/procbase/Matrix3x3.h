#pragma once

#include <cstddef>

namespace Vorlix::Proc {

// A 3 x 3 matrix of doubles, row by row: m11, m12, m13, m21, m22, m23, m31, m32, m33.
// Picture transforms use the row-vector convention, so m31 and m32 translate.
class Matrix3x3
{
public:
    static constexpr std::size_t Size = 9;

    // The identity.
    constexpr Matrix3x3()
        : m_elements {1, 0, 0, 0, 1, 0, 0, 0, 1}
    { }
    constexpr Matrix3x3(
        double m11, double m12, double m13, double m21, double m22, double m23, double m31, double m32, double m33)
        : m_elements {m11, m12, m13, m21, m22, m23, m31, m32, m33}
    { }

    // Rows and columns count from 0.
    constexpr double& operator()(int row, int column) { return m_elements[row * 3 + column]; }
    constexpr double operator()(int row, int column) const { return m_elements[row * 3 + column]; }

    constexpr double& operator[](std::size_t index) { return m_elements[index]; }
    constexpr double operator[](std::size_t index) const { return m_elements[index]; }

    double* Data() { return m_elements; }
    const double* Data() const { return m_elements; }

    constexpr bool operator==(const Matrix3x3& other) const
    {
        for (std::size_t i = 0; i < Size; ++i) {
            if (m_elements[i] != other.m_elements[i])
                return false;
        }
        return true;
    }
    constexpr bool operator!=(const Matrix3x3& other) const { return !(*this == other); }

private:
    double m_elements[Size];
};

} // namespace Vorlix::Proc
