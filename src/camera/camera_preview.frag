#version 440

// The frame's planes converted as the preview converts them on the processor: libyuv's BT.601 limited range, with
// the coefficients its 6-bit fixed point holds (blue's 2.018 is held at 2), each pixel's chroma sample taken whole
// (none interpolated between samples), and the converted pixels then filtered linearly, as the scene graph filters
// the processor's picture. Both renderers so show the same picture, to a level.

layout(location = 0) in vec2 lumaPoint;

layout(location = 0) out vec4 fragColor;

layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec2 lumaSize;
    vec2 chromaSize;
    // Which channel of its texture holds U, and V: the red of planar chroma, red or green of interleaved chroma.
    vec4 uChannel;
    vec4 vChannel;
};

layout(binding = 1) uniform sampler2D luma;
layout(binding = 2) uniform sampler2D uPlane;
layout(binding = 3) uniform sampler2D vPlane;

vec3 pixel(vec2 at)
{
    float y = texture(luma, (at + 0.5) / lumaSize).r * 255.0;
    vec2 chromaAt = (floor(at / 2.0) + 0.5) / chromaSize;
    float u = dot(texture(uPlane, chromaAt), uChannel) * 255.0 - 128.0;
    float v = dot(texture(vPlane, chromaAt), vChannel) * 255.0 - 128.0;
    float scaled = 1.16401 * (y - 16.0);
    vec3 rgb = vec3(scaled + 1.59375 * v, scaled - 0.390625 * u - 0.8125 * v, scaled + 2.0 * u);
    return clamp(rgb / 255.0, 0.0, 1.0);
}

void main()
{
    vec2 at = lumaPoint - 0.5;
    vec2 first = floor(at);
    vec2 weight = at - first;
    vec2 last = lumaSize - 1.0;
    vec2 low = clamp(first, vec2(0.0), last);
    vec2 high = clamp(first + 1.0, vec2(0.0), last);
    vec3 top = mix(pixel(low), pixel(vec2(high.x, low.y)), weight.x);
    vec3 bottom = mix(pixel(vec2(low.x, high.y)), pixel(high), weight.x);
    fragColor = vec4(mix(top, bottom, weight.y), 1.0) * qt_Opacity;
}
