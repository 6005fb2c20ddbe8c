
uniform mat4 uInverseProjection;
uniform float uHorizonLift;
// Turns a view direction into the world's.
uniform mat3 uViewToWorld;
// The corner's view ray, as far ahead as it is long, turned into the world: linear over the
// screen, so it interpolates.
out vec3 vWorldRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 ray = uInverseProjection * vec4(ndc, 1.0, 1.0);
    vec3 dir = ray.xyz / ray.w;
    float ahead = max(-dir.z, 0.0001);
    vWorldRay = uViewToWorld * vec3(dir.x / ahead, dir.y / ahead - uHorizonLift, -1.0);
    // On the far plane: only the pixels no mesh covered pass the depth test.
    gl_Position = vec4(ndc, 1.0, 1.0);
}
