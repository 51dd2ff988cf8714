/*
 * Builds 4x4 transforms and projections, combines and inverts them, applies them to points and
 * vectors, and reads rotation and scale back out. Vectors are columns multiplied on the right, so
 * translation sits in column 3 and in a * b the matrix b acts first. Storage in m is column-major,
 * which the row and column accessors index directly. TRS builds on Rotate, and LookAt on TRS;
 * Inverse and Determinant share the minors computed by one helper.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

namespace engine {

// Equals translation * rotation * scale without the two full products: a point is scaled first,
// then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling a column, not a row, puts the scale before the rotation. Column 0 is the image
        // of the x axis, so it takes scale.x throughout; scaling rows would stretch along the
        // parent's axes instead.
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 r = Identity();
    r(0, 3) = offset.x;
    r(1, 3) = offset.y;
    r(2, 3) = offset.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    // The products below give a pure rotation for a unit quaternion alone; another length would
    // bring scale and skew into the matrix. For 90 degrees about z, zz and wz are both 0.5, so
    // column 0 becomes (0, 1, 0): x turns to y.
    const Quaternion q = Quaternion::Normalize(rotation);
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = Identity();
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    // Just the diagonal is written, so this relies on a default-constructed matrix being all
    // zeros; Perspective does too.
    Matrix4x4 r;
    r(0, 0) = scale.x;
    r(1, 1) = scale.y;
    r(2, 2) = scale.z;
    r(3, 3) = 1.0f;
    return r;
}

// The camera looks down -z, and depth maps to -1 at zNear and 1 at zFar after the divide by w.
// With zNear 1 and zFar 3, row 2 holds -2 and -3: z = -1 gives -1 over w 1, and z = -3 gives 3
// over w 3. Needs a nonzero aspect and zNear different from zFar.
Matrix4x4 Matrix4x4::Perspective(float fieldOfViewDegrees, float aspect, float zNear, float zFar) {
    const float cotangent = 1.0f / std::tan(fieldOfViewDegrees * Mathf::kDeg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = cotangent / aspect;
    r(1, 1) = cotangent;
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = 2.0f * zFar * zNear / depth;
    // Copies -z into w, so that the divide in MultiplyPoint shrinks things with distance.
    r(3, 2) = -1.0f;
    return r;
}

// Maps the box to -1..1 on each axis, with w staying 1. With left 0 and right 10, x is scaled by
// 0.2 and shifted by -1, so 0 goes to -1 and 10 to 1. Opposite bounds must differ.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = Identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// Places an object at `from` facing `to`, so it maps local space to world space; a world-to-local
// matrix is its inverse.
Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One());
}

namespace {

// 2x2 minors of the top two rows (s) and the bottom two rows (c); the determinant and every cofactor
// of the inverse are built from them.
struct Minors {
    // Numbers 0 to 5 stand for the column pairs 01, 02, 03, 12, 13 and 23, in both s and c.
    float s0, s1, s2, s3, s4, s5, c0, c1, c2, c3, c4, c5;
    explicit Minors(const Matrix4x4& a)
        : s0(a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1)),
          s1(a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2)),
          s2(a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3)),
          s3(a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2)),
          s4(a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3)),
          s5(a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3)),
          c0(a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1)),
          c1(a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2)),
          c2(a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3)),
          c3(a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2)),
          c4(a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3)),
          c5(a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3)) {}
    // Each top minor meets the bottom minor of the two other columns, such as s0 (columns 01) with
    // c5 (columns 23); the signs follow the column permutation.
    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

}  // namespace

Matrix4x4 Matrix4x4::Inverse() const {
    const Matrix4x4& a = *this;
    const Minors minors(a);
    const float s0 = minors.s0, s1 = minors.s1, s2 = minors.s2, s3 = minors.s3, s4 = minors.s4,
                s5 = minors.s5;
    const float c0 = minors.c0, c1 = minors.c1, c2 = minors.c2, c3 = minors.c3, c4 = minors.c4,
                c5 = minors.c5;
    const float det = minors.Determinant();
    // A singular matrix has no inverse, and the division below would give infinities. The test is
    // for exactly zero, so a tiny determinant still goes through and yields very large entries.
    if (det == 0.0f) return Zero();
    const float k = 1.0f / det;
    Matrix4x4 b;
    // Each entry is a signed cofactor, already transposed, over the determinant. Columns 0 and 1
    // of the result use the bottom minors c, columns 2 and 3 the top minors s.
    b(0, 0) = (a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3) * k;
    b(0, 1) = (-a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3) * k;
    b(0, 2) = (a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3) * k;
    b(0, 3) = (-a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3) * k;
    b(1, 0) = (-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1) * k;
    b(1, 1) = (a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1) * k;
    b(1, 2) = (-a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1) * k;
    b(1, 3) = (a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1) * k;
    b(2, 0) = (a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0) * k;
    b(2, 1) = (-a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0) * k;
    b(2, 2) = (a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0) * k;
    b(2, 3) = (-a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0) * k;
    b(3, 0) = (-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0) * k;
    b(3, 1) = (a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0) * k;
    b(3, 2) = (-a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0) * k;
    b(3, 3) = (a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0) * k;
    return b;
}

float Matrix4x4::Determinant() const {
    return Minors(*this).Determinant();
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            r(row, column) = (*this)(column, row);
    }
    return r;
}

// The sum goes into a fresh matrix, so assigning the product back to either operand is fine.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int i = 0; i < 4; ++i)
                sum += a(row, i) * b(i, column);
            r(row, column) = sum;
        }
    }
    return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    Vector4 r;
    for (int row = 0; row < 4; ++row) {
        r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    }
    return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int column = 0; column < 4; ++column) {
        if (a.GetColumn(column) != b.GetColumn(column)) return false;
    }
    return true;
}

// Full transform with the divide by w, as projections need.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const Vector4 r = *this * Vector4{point.x, point.y, point.z, 1.0f};
    // A point on the camera plane of a projection has w = 0 and no finite image; it stays undivided
    // rather than turning into infinities.
    if (r.w == 0.0f) return {r.x, r.y, r.z};
    return {r.x / r.w, r.y / r.w, r.z / r.w};
}

// Leaves out the bottom row and the divide, so it agrees with MultiplyPoint when that row is (0,
// 0, 0, 1), as TRS makes it, but not for a Perspective matrix.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * point.x + a(0, 1) * point.y + a(0, 2) * point.z + a(0, 3),
            a(1, 0) * point.x + a(1, 1) * point.y + a(1, 2) * point.z + a(1, 3),
            a(2, 0) * point.x + a(2, 1) * point.y + a(2, 2) * point.z + a(2, 3)};
}

// Column 3 is left out, so directions and offsets turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * vector.x + a(0, 1) * vector.y + a(0, 2) * vector.z,
            a(1, 0) * vector.x + a(1, 1) * vector.y + a(1, 2) * vector.z,
            a(2, 0) * vector.x + a(2, 1) * vector.y + a(2, 2) * vector.z};
}

Vector4 Matrix4x4::GetColumn(int index) const {
    return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    for (int row = 0; row < 4; ++row)
        m[index * 4 + row] = column[row];
}

// Elements of a row lie four apart: row 1, column 3 is m[13]. The index must be 0 to 3; nothing
// checks it.
Vector4 Matrix4x4::GetRow(int index) const {
    return {m[index], m[4 + index], m[8 + index], m[12 + index]};
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    for (int column = 0; column < 4; ++column)
        m[column * 4 + index] = row[column];
}

// Reads the y and z axes alone, so a negative x scale leaves no trace in the result.
Quaternion Matrix4x4::GetRotation() const {
    const Vector4 up = GetColumn(1);
    const Vector4 forward = GetColumn(2);
    return Quaternion::LookRotation(Vector3{forward.x, forward.y, forward.z}, Vector3{up.x, up.y, up.z});
}

// Lengths of the three axis columns, hence never negative: a scale of -2 reads back as 2.
Vector3 Matrix4x4::GetLossyScale() const {
    return {Vector3{m[0], m[1], m[2]}.Magnitude(), Vector3{m[4], m[5], m[6]}.Magnitude(),
            Vector3{m[8], m[9], m[10]}.Magnitude()};
}

}  // namespace engine
