
layout(std140) uniform Frame {
    mat4 uView;
    mat4 uProjection;
    // xy: the sideways and vertical bend, already times the bend scale.
    vec4 uBend;
    // The direction the light travels, in world space.
    vec4 uLightDirection;
    vec4 uLightColor;
    vec4 uAmbient;
    // x: fog start, y: fog end.
    vec4 uFog;
    vec4 uFogColor;
    vec4 uCameraPosition;
};
