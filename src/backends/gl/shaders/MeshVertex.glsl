
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
#if VERTEX_LIGHT
// The light on the front and on the back of the face: worked out per vertex, the same as per pixel
// on the flat faces of boxes, wedges and planes (a directional light, no highlight) and as good as
// on the gently curved cylinders; the balls (GLOSS) keep theirs per pixel.
out vec3 vLitFront;
out vec3 vLitBack;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec4 view = uView * world;
    // The view looks down -z: the distance ahead is -z, nothing behind the camera bends.
    float d = max(-view.z, 0.0);
    view.xy += uBend.xy * (d * d);
    vDistance = length(view.xyz);
    // The normal matrix up to its scale: the cofactors of the model's 3 x 3 (the fragment shader
    // normalises), turned round for a mirroring model.
    vec3 a = aModel0.xyz;
    vec3 b = aModel1.xyz;
    vec3 c = aModel2.xyz;
    float mirrored = dot(a, cross(b, c)) < 0.0 ? -1.0 : 1.0;
    vNormal = mat3(cross(b, c), cross(c, a), cross(a, b)) * aNormal * mirrored;
#if VERTEX_LIGHT
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDirection.xyz);
    // Soft fill: faces turned to the sky get a little more of the ambient than those facing down.
    vLitFront = uAmbient.rgb * (0.8 + 0.35 * n.y) + uLightColor.rgb * max(facing, 0.0);
    vLitBack = uAmbient.rgb * (0.8 - 0.35 * n.y) + uLightColor.rgb * max(-facing, 0.0);
#endif
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * view;
}
