// The GLSL around each shader's code: the vertex stages (meshes, a screen-filling
// triangle, a viewport quad), the lit surface and the sky, and the screen layer.
#include "platform/render/GlBackendImpl.h"

namespace platform::glsl {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTangent;
layout(location = 8) in vec2 aUV2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vTangent;
out vec2 vUV2;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = transpose(inverse(mat3(model))) * aNormal;
  vUV = aUV;
  // A mirroring pose flips the bitangent as well.
  vTangent = vec4(mat3(model) * aTangent.xyz, aTangent.w * sign(determinant(mat3(model))));
  vUV2 = aUV2;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

const char* const kFullScreenVertex = R"(#version 330 core
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec2 vNdc;
out vec4 vTangent;
out vec2 vUV2;
out vec4 vColor;
void main() {
  vTangent = vec4(1.0, 0.0, 0.0, 1.0);
  vUV2 = vec2(0.0);
  vColor = vec4(1.0);
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  vUV = p * 0.5 + 0.5;
  vWorldPos = vec3(0.0);
  vNormal = vec3(0.0, 0.0, -1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vTangent;
out vec2 vUV2;
out vec4 vColor;
void main() {
  vTangent = vec4(1.0, 0.0, 0.0, 1.0);
  vUV2 = vec2(0.0);
  vColor = vec4(1.0);
  vUV = aUV;
  vWorldPos = vec3(0.0);
  vNormal = vec3(0.0, 0.0, -1.0);
  gl_Position = vec4(aPosition.xy * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kSurfacePrelude = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vTangent;
in vec2 vUV2;
in vec4 vColor;
out vec4 fragColor;
uniform vec2 uScreenSize;
uniform vec4 uMainTexel;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
#if CARPARK_LAMPS > 0
uniform vec4 uLampPos[CARPARK_LAMPS];
uniform vec4 uLampColor[CARPARK_LAMPS];
uniform vec4 uLampDir[CARPARK_LAMPS];
#endif
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform float uShadowBias;
uniform vec4 uFog;
vec2 screenUV() { return gl_FragCoord.xy / uScreenSize; }
struct Surface {
  vec3 albedo;
  float alpha;
  vec3 emission;
  vec3 normal;
  float gloss;
  float specular;
};
)";

const char* const kSurfaceMain = R"(
// The variant's shadow: 0 none, 1 one filtered lookup, 2 four (a softer edge). Chosen
// when the program is built, since a software GL runs both sides of every branch.
float sunShadow(vec3 n) {
#if CARPARK_SHADOW == 0
  return 1.0;
#else
  vec4 sp = uShadowMatrix * vec4(vWorldPos + n * uShadowBias, 1.0);
  vec3 p = sp.xyz / sp.w * 0.5 + 0.5;
  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) *
                 step(p.z, 1.0);
#if CARPARK_SHADOW == 2
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - 0.0008));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - 0.0008));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - 0.0008));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - 0.0008));
  s *= 0.25;
#else
  float s = texture(uShadowMap, vec3(p.xy, p.z - 0.0008));
#endif
  return mix(1.0, mix(0.35, 1.0, s), inside);
#endif
}
void main() {
  Surface s;
  s.albedo = vec3(1.0);
  s.alpha = 1.0;
  s.emission = vec3(0.0);
  vec3 n0 = normalize(vNormal);
  if (!gl_FrontFacing) n0 = -n0;
  s.normal = n0;
  s.gloss = 0.0;
  s.specular = 0.0;
  surface(s);
  vec3 color;
#ifdef CARPARK_LIT
  vec3 n = normalize(s.normal);
  vec3 v = normalize(uCameraPos - vWorldPos);
  float shininess = mix(8.0, 256.0, clamp(s.gloss, 0.0, 1.0));
  // Schlick's stand-in for pow(x, n): a software GL spends far less on a division.
  vec3 diffuse = uAmbient * (0.8 + 0.2 * n.y);
  vec3 spec = vec3(0.0);
  vec3 l = -uSunDir;
  float ndl = max(dot(n, l), 0.0);
  float sh = sunShadow(n) * step(1e-4, ndl);
  diffuse += uSunColor * (ndl * sh);
  float x = max(dot(n, normalize(l + v)), 0.0);
  spec += uSunColor * ((x / (shininess - shininess * x + x)) * sh);
#if CARPARK_LAMPS > 0
  // A fixed number of slots per program (unused ones are black), so the loop unrolls.
  // Lamps light diffusely only: their highlights cost more than they show.
  for (int i = 0; i < CARPARK_LAMPS; ++i) {
    vec3 d = uLampPos[i].xyz - vWorldPos;
    float dist = length(d);
    vec3 ld = d / max(dist, 1e-4);
    float att = clamp(1.0 - dist / uLampColor[i].w, 0.0, 1.0);
    att *= att;
    float cone = smoothstep(uLampDir[i].w, mix(uLampDir[i].w, 1.0, 0.2), dot(-ld, uLampDir[i].xyz));
    att *= uLampPos[i].w > 1.5 ? cone : 1.0;
    diffuse += uLampColor[i].rgb * (max(dot(n, ld), 0.0) * att);
  }
#endif
  color = s.albedo * diffuse + spec * s.specular + s.emission;
#else
  color = s.albedo + s.emission;
#endif
#if CARPARK_FOG
  float fd = length(uCameraPos - vWorldPos) * uFog.a;
  color = mix(uFog.rgb, color, exp(-fd * fd));
#endif
  fragColor = vec4(color, s.alpha);
}
)";

const char* const kSkyPrelude = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
)";

const char* const kSkyMain = R"(
uniform mat3 uSkyRay;
void main() {
  vec3 dir = normalize(uSkyRay * vec3(vNdc, 1.0));
  fragColor = vec4(sky(dir), 1.0);
}
)";

const char* const kScreenVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0,
                     0.0, 1.0);
}
)";

const char* const kScreenFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uMode;
void main() {
  vec4 t = vec4(1.0);
  if (uMode == 1) t = texture(uTexture, vec2(vUV.x, 1.0 - vUV.y));
  if (uMode == 2) t = vec4(1.0, 1.0, 1.0, texture(uTexture, vec2(vUV.x, 1.0 - vUV.y)).a);
  fragColor = t * vColor;
}
)";

}  // namespace platform::glsl
