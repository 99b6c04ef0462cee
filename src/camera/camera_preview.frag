#version 440

// The frame's planes converted as the identity checks convert a frame (ImageUtils::yuv2rgb), and so the processor
// path too: BT.601 full range, each pixel's luma plus an offset per channel that depends on its chroma sample alone,
// rounded to a whole level (halves up) before the luma is added. With samples read back as whole levels, 32-bit
// floats give every offset exactly however the products and sums are fused or ordered (measured over all 65,536
// pairs of samples). Each pixel's chroma sample is taken whole (none interpolated between samples), and the
// converted pixels are then filtered linearly, as the scene graph filters the processor's picture. Both renderers so
// show what the checks see, to a level.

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

// A sample as the whole level of its byte.
float level(float normalised)
{
    return floor(normalised * 255.0 + 0.5);
}

vec3 pixel(vec2 at)
{
    float y = level(texture(luma, (at + 0.5) / lumaSize).r);
    vec2 chromaAt = (floor(at / 2.0) + 0.5) / chromaSize;
    float u = level(dot(texture(uPlane, chromaAt), uChannel));
    float v = level(dot(texture(vPlane, chromaAt), vChannel));
    vec3 offsets = floor(vec3(v * (1436.0 / 1024.0) - 178.5,
                              135.5 - u * (46549.0 / 131072.0) - v * (93604.0 / 131072.0),
                              u * (1814.0 / 1024.0) - 226.5));
    return clamp((y + offsets) / 255.0, 0.0, 1.0);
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
