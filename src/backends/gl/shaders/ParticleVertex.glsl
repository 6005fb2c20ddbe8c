
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec2 uBend;
// Fog start, end and on (1) / off (0).
uniform vec3 uFog;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 view = uView * vec4(aPosition, 1.0);
    float d = max(-view.z, 0.0);
    view.xy += uBend * (d * d);
    float visible = 1.0;
    if (uFog.z > 0.5) {
        visible = clamp((uFog.y - length(view.xyz)) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    }
    vUv = aUv;
    // Premultiplied: fading the whole colour fades an additive spark and a puff of smoke alike.
    vColor = aColor * visible;
    gl_Position = uProjection * view;
}
