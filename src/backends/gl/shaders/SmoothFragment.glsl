
in vec2 vUv;
uniform sampler2D uScene;
// The scene picture's size in texels.
uniform vec2 uSize;
layout(location = 0) out vec4 fragColor;
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    ivec2 at = ivec2(vUv * uSize);
    ivec2 last = ivec2(uSize) - 1;
    vec3 middle = texelFetch(uScene, at, 0).rgb;
    vec3 north = texelFetch(uScene, clamp(at + ivec2(0, 1), ivec2(0), last), 0).rgb;
    vec3 south = texelFetch(uScene, clamp(at - ivec2(0, 1), ivec2(0), last), 0).rgb;
    vec3 east = texelFetch(uScene, clamp(at + ivec2(1, 0), ivec2(0), last), 0).rgb;
    vec3 west = texelFetch(uScene, clamp(at - ivec2(1, 0), ivec2(0), last), 0).rgb;
    float m = Luma(middle);
    float n = Luma(north);
    float s = Luma(south);
    float e = Luma(east);
    float w = Luma(west);
    float lo = min(m, min(min(n, s), min(e, w)));
    float hi = max(m, max(max(n, s), max(e, w)));
#if STRETCH
    // The scene is smaller than the window: flat parts are stretched smoothly too.
    middle = texture(uScene, vUv).rgb;
#endif
    fragColor = vec4(middle, 1.0);
    // Most pixels are flat: they stay as they are.
    if (hi - lo >= max(0.05, hi * 0.125)) {
        bool acrossY = abs(n + s - 2.0 * m) >= abs(e + w - 2.0 * m);
        vec3 along = acrossY ? east + west : north + south;
        fragColor.rgb = (middle + along) * (1.0 / 3.0);
    }
}
