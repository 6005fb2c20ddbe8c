
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uTextured;
layout(location = 0) out vec4 fragColor;
void main() {
    if (uTextured > 0.5) {
        fragColor = texture(uTexture, vUv) * vColor;
    } else {
        // A soft round dot with a brighter core.
        float r = length(vUv - 0.5) * 2.0;
        float a = 1.0 - smoothstep(0.0, 1.0, r);
        fragColor = vColor * (a * a);
    }
}
