
in vec3 vWorldRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
// The camera's place in the world.
uniform vec3 uEye;
// The clouds' colour: the tint lifted towards white as far as the sky is bright.
uniform vec3 uCloudColor;
// How much of the sky the clouds cover (0: a clear sky, no clouds drawn).
uniform float uClouds;
layout(location = 0) out vec4 fragColor;

// Clouds: soft value noise on a layer high over the world, drifting past as the camera moves,
// thinning out into the haze at the horizon. White in a bright sky, faint and dark in a night one.
// The noise (three octaves) is read from a tiling texture made once (CloudNoise below): one read a
// pixel where working it out here cost a dozen hashes, which a software GL pays for every sky pixel.
uniform sampler2D uCloudNoise;
// `up`: how far above the horizon the ray looks (the sine of its elevation).
vec3 addClouds(vec3 sky, vec3 world, float up) {
    if (uClouds <= 0.0 || up <= 0.01) {
        return sky;
    }
    vec2 p = world.xz / world.y * 1.1 + uEye.xz * 0.003;
    float n = texture(uCloudNoise, p * (1.0 / float(CLOUD_PERIOD))).r;
    float edge = 0.8 - 0.5 * uClouds;
    float cover = smoothstep(edge, edge + 0.24, n) * smoothstep(0.03, 0.2, up);
    // A shaded underside where the cloud is thickest.
    vec3 cloud = uCloudColor * (1.0 - 0.12 * smoothstep(0.7, 0.9, n));
    return mix(sky, cloud, 0.92 * cover);
}

void main() {
    float up = vWorldRay.y * inversesqrt(dot(vWorldRay, vWorldRay));
    // A thin bright band at the horizon, then the tint deepens towards the top.
    float t = smoothstep(0.0, 0.25, up);
    fragColor = vec4(addClouds(mix(uHorizon, uZenith, sqrt(t)), vWorldRay, up), 1.0);
}
