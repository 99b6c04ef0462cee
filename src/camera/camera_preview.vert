#version 440

// The preview's quad: each corner carries the point of the frame, in luma pixels, that it shows, so that the
// turn and the mirror of the picture are the corners' order.
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 framePoint;

layout(location = 0) out vec2 lumaPoint;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 lumaSize;
    vec2 chromaSize;
    vec4 uChannel;
    vec4 vChannel;
};

out gl_PerVertex { vec4 gl_Position; };

void main()
{
    lumaPoint = framePoint;
    gl_Position = qt_Matrix * position;
}
