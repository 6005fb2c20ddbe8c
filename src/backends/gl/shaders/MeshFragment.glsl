
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
#if VERTEX_LIGHT
in vec3 vLitFront;
in vec3 vLitBack;
#endif
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    float visible = 1.0;
#if FOG
    visible = clamp((uFog.y - vDistance) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
#endif
#if DECAL
    float r = length(vUv - 0.5) * 2.0;
#if DECAL == 3
    vec2 edge = abs(vUv - 0.5) * 2.0;
    float a = (1.0 - smoothstep(0.55, 1.0, edge.x)) * (1.0 - smoothstep(0.55, 1.0, edge.y));
#elif DECAL == 2
    float a = smoothstep(0.5, 0.72, r) * (1.0 - smoothstep(0.78, 1.0, r));
#else
    float a = 1.0 - smoothstep(0.25, 1.0, r);
#endif
    fragColor = vec4(vColor.rgb, a * vColor.a * visible);
#else
#if BLEND
    vec4 base = vec4(vColor.rgb * vColor.a, vColor.a);
#else
    vec4 base = vColor;
#endif
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
#if ALPHA_CUT
    // The opaque pass cuts a picture's clear parts out (the digits over the racers).
    if (texel.a < 0.5) {
        discard;
    }
#endif
    base *= texel;
#endif
#if BLEND == 2
    // A picture right at the lens (the badge of a ball passing under the camera) fades out
    // instead of covering the view.
    base *= clamp((vDistance - 4.0) * 0.5, 0.0, 1.0);
    fragColor = vec4(mix(uFogColor.rgb * base.a, base.rgb, visible), base.a);
#else
#if VERTEX_LIGHT
    vec3 lit = base.rgb * (gl_FrontFacing ? vLitFront : vLitBack);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 toLight = -uLightDirection.xyz;
    float lambert = max(dot(n, toLight), 0.0);
    // Soft fill: faces turned to the sky get a little more of the ambient than those facing down.
    vec3 fill = uAmbient.rgb * (0.8 + 0.35 * n.y);
    vec3 lit = base.rgb * (fill + uLightColor.rgb * lambert);
#if GLOSS
    vec3 toEye = normalize(uCameraPosition.xyz - vWorld);
    vec3 halfway = normalize(toLight + toEye);
    float highlight = pow(max(dot(n, halfway), 0.0), 48.0) * step(0.0, lambert);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    lit += uLightColor.rgb * (0.55 * highlight) + (uAmbient.rgb + 0.25) * (0.35 * rim);
#endif
#endif
#if BLEND
    // Premultiplied, the fog covers only what the picture covers.
    fragColor = vec4(mix(uFogColor.rgb * base.a, lit, visible), base.a);
#else
    fragColor = vec4(mix(uFogColor.rgb, lit, visible), base.a);
#endif
#endif
#endif
}
