// The GLSL around each shader's code: the vertex stages (meshes, a screen-filling
// triangle, a viewport quad), the lit surface and the sky, and the screen layer.
#include "platform/render/GlBackendImpl.h"

namespace platform::glsl {

// The pose arrives as four columns at locations 3 to 6, so whatever feeds this stage must bind
// columns, not rows. Worked through for a pose that scales x by 2: x12 is (1,0,0), the other two
// cross products are (0,2,0) and (0,0,2), det is 2, and the normal (1,1,0) becomes (1,2,0). That
// stays at right angles to the surface direction (1,-1,0), which the pose turns into (2,-1,0);
// multiplying the normal by the pose would tilt it. The pose needs a non-zero determinant, since
// sign(0) would leave a zero normal for the fragment stage to normalise.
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
  // The normal through the cofactors of the pose (the inverse transpose times the
  // determinant): three cross products instead of a matrix inverse per vertex, which a
  // software GL pays for in every pass; the fragment stage normalises it, and the sign of
  // the determinant keeps it outward under a mirroring pose.
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  vec3 x12 = cross(c1, c2);
  float det = dot(c0, x12);
  vNormal = (x12 * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z) *
            sign(det);
  vUV = aUV;
  // A mirroring pose flips the bitangent as well.
  vTangent = vec4(mat3(model) * aTangent.xyz, aTangent.w * sign(det));
  vUV2 = aUV2;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Needs no vertex buffer, only a draw of three vertices: gl_VertexID 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3), a triangle whose clipped part is exactly the screen. vUV runs from 0 to 2
// along its edges, so it spans 0 to 1 over the visible part. Depth lies on the far plane (z equals
// w), so a depth test can keep it behind nearer geometry. The constant outputs are there because
// kSurfacePrelude declares matching inputs, while vNdc serves the sky.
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

// Takes corners in viewport fractions with the origin at the bottom left: (0.25, 0.5) lands at
// (-0.5, 0) in clip space. The z of aPosition is ignored and every quad sits at the same depth.
// Locations 0 and 2 match kMeshVertex, so the same attribute layout serves both. There is no vNdc
// output, so this stage can't feed kSkyPrelude.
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

// Writes no colour; the rasteriser's own depth is the whole result. Nothing is discarded, so a
// mesh fills depth over its full outline whatever its texture holds.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Carries no #version, so that line and the CARPARK_ defines have to come before it; CARPARK_LAMPS
// must be a number, as it sizes the arrays. The material's surface(s) function goes between this
// text and kSurfaceMain, and can use everything declared here. The fourth components hold data:
// uLampPos.w above 1.5 turns on the cone, uLampColor.w is the range, uLampDir.w the cosine at the
// cone's edge, and uFog.a the density. The shadow sampler returns a comparison result, so its
// texture needs depth comparison switched on.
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
  float metallic;
  float roughness;
  float occlusion;
  float clearCoat;
  float clearCoatRoughness;
};
#ifdef CARPARK_PHYSICAL
// The sky around the scene, its mipmap levels filtered for rising roughness (0 at level
// 0, 1 at level uSkyLods), which also gives the diffuse light from the sky.
uniform samplerCube uSkyCube;
uniform float uSkyLods;
// Our scene colours (lights, ambient, sky) are display values: square them into linear
// light, and take the square root at the end. A gamma of 2 costs two multiplications where
// pow() per pixel is dear on a software GL.
vec3 toLinear(vec3 c) { return c * c; }
#endif
)";

// Every Surface field gets a default before surface(s) runs, so a material sets only what it cares
// about. A fully shadowed point keeps 0.35 of the sun, and one outside the shadow map counts as
// lit. The step on nl also removes the sun's highlight from faces turned away. Lamps fade by the
// square of the remaining range: 5 units into a range of 10 gives 0.25. The physical branch adds
// emission before the square root, so 0.25 alone shows as 0.5; the other branches add it as it is.
// Fog comes last: distance times density of 1 keeps about 37% of the colour.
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
#ifdef CARPARK_PHYSICAL
const float kPi = 3.14159265;
float ggx(float nh, float a) {
  float a2 = a * a;
  float d = nh * nh * (a2 - 1.0) + 1.0;
  return a2 / (kPi * d * d);
}
// Smith's height-correlated visibility in its cheap form (GGX lobes).
float smith(float nv, float nl, float a) {
  float v = nl * (nv * (1.0 - a) + a) + nv * (nl * (1.0 - a) + a);
  return 0.5 / max(v, 1e-5);
}
vec3 schlick(vec3 f0, float vh) {
  float f = 1.0 - vh;
  float f2 = f * f;
  return f0 + (1.0 - f0) * (f2 * f2 * f);
}
// The split sum's second factor (scale and bias on f0) as an analytic fit instead of a
// lookup table.
vec2 envBrdf(float nv, float r) {
  vec4 t = r * vec4(-1.0, -0.0275, -0.572, 0.022) + vec4(1.0, 0.0425, 1.04, -0.04);
  float a = min(t.x * t.x, exp2(-9.28 * nv)) * t.x + t.y;
  return vec2(-1.04, 1.04) * a + t.zw;
}
#endif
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
  s.metallic = 0.0;
  s.roughness = 1.0;
  s.occlusion = 1.0;
  s.clearCoat = 0.0;
  s.clearCoatRoughness = 0.0;
  surface(s);
  vec3 color;
#if defined(CARPARK_LIT) && defined(CARPARK_PHYSICAL)
  vec3 n = normalize(s.normal);
  vec3 v = normalize(uCameraPos - vWorldPos);
  float nv = max(dot(n, v), 1e-4);
  float rough = clamp(s.roughness, 0.03, 1.0);
  float a = rough * rough;
  vec3 diffuseColor = s.albedo * (1.0 - s.metallic);
  vec3 f0 = mix(vec3(0.04), s.albedo, s.metallic);
  // Light from the sky: its blurred picture around the normal, and its reflection at the
  // level of this roughness, scaled as the split sum has it.
  vec3 irradiance = toLinear(textureLod(uSkyCube, n, uSkyLods).rgb);
  vec3 ambient = 0.5 * (toLinear(uAmbient) + irradiance);
  vec3 r = reflect(-v, n);
  vec3 env = toLinear(textureLod(uSkyCube, r, rough * uSkyLods).rgb);
  vec2 ab = envBrdf(nv, rough);
  color = (diffuseColor * ambient + env * (f0 * ab.x + ab.y)) * s.occlusion;
  // The sun: GGX, Smith and Schlick, its diffuse part Lambert's (the 1/pi is in the light).
  vec3 l = -uSunDir;
  float nl = max(dot(n, l), 0.0);
  float sh = sunShadow(n) * step(1e-4, nl);
  vec3 h = normalize(l + v);
  float nh = max(dot(n, h), 0.0), vh = max(dot(v, h), 0.0);
  vec3 sun = toLinear(uSunColor) * (nl * sh);
  vec3 fs = schlick(f0, vh);
  color += sun * (diffuseColor * (1.0 - fs) + fs * (ggx(nh, a) * smith(nv, nl, a) * kPi));
#if CARPARK_LAMPS > 0
  // Lamps light diffusely, with a flat share of the mirror colour so metal is not black
  // under them: their highlights cost more than they show.
  vec3 lampTint = diffuseColor + f0 * 0.5;
  for (int i = 0; i < CARPARK_LAMPS; ++i) {
    vec3 d = uLampPos[i].xyz - vWorldPos;
    float dist = length(d);
    vec3 ld = d / max(dist, 1e-4);
    float att = clamp(1.0 - dist / uLampColor[i].w, 0.0, 1.0);
    att *= att;
    float cone = smoothstep(uLampDir[i].w, mix(uLampDir[i].w, 1.0, 0.2), dot(-ld, uLampDir[i].xyz));
    att *= uLampPos[i].w > 1.5 ? cone : 1.0;
    color += toLinear(uLampColor[i].rgb) * lampTint * (max(dot(n, ld), 0.0) * att);
  }
#endif
#ifdef CLEAR_COAT
  // A clear lacquer over the paint: its own smooth lobe on the surface's geometric normal,
  // taking from the layer below what its Fresnel reflects.
  vec3 cn = n0;
  float cnv = max(dot(cn, v), 1e-4);
  float ca = max(s.clearCoatRoughness * s.clearCoatRoughness, 0.0009);
  float fc = schlick(vec3(0.04), max(dot(v, normalize(l + v)), 0.0)).x * s.clearCoat;
  float cnl = max(dot(cn, l), 0.0);
  float cnh = max(dot(cn, normalize(l + v)), 0.0);
  vec3 cr = reflect(-v, cn);
  float fcEnv = schlick(vec3(0.04), cnv).x * s.clearCoat;
  vec3 coatEnv = toLinear(textureLod(uSkyCube, cr, s.clearCoatRoughness * uSkyLods).rgb);
  color = color * (1.0 - max(fc, fcEnv)) + coatEnv * fcEnv * s.occlusion +
          toLinear(uSunColor) * (ggx(cnh, ca) * 0.25 * fc * kPi * cnl * sh);
#endif
  color = sqrt(max(color + s.emission, vec3(0.0)));
#elif defined(CARPARK_LIT)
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

// Like the surface prelude it needs a #version line ahead of it. The material's sky(dir) function
// follows, then kSkyMain. vNdc is written only by kFullScreenVertex, so the sky has to be drawn
// with that stage.
const char* const kSkyPrelude = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
)";

// uSkyRay turns a screen position straight into a direction, so no pixel pays for a full
// unprojection with uInvViewProj. At the screen's centre the input is (0,0,1), which picks the
// matrix's third column, the direction through the middle of the view. Rays towards the corners
// come out longer, hence the normalise before sky() sees them.
const char* const kSkyMain = R"(
uniform mat3 uSkyRay;
void main() {
  vec3 dir = normalize(uSkyRay * vec3(vNdc, 1.0));
  fragColor = vec4(sky(dir), 1.0);
}
)";

// Positions are pixels counted from the top left with y downwards, so y is flipped on the way to
// clip space. On an 800 by 600 screen, (200,150) becomes (-0.5, 0.5). uScreen must not be zero
// either way. All vertices share one depth, so draw order settles what lies on top.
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

// Mode 1 tints a picture by the vertex colour, mode 2 uses only the texture's alpha as a mask for
// that colour, and other values fill with plain colour. In mode 2 a texel alpha of 0.5 under a
// vertex alpha of 0.5 gives 0.25. v is flipped because these coordinates count from the top while
// GL's start at the bottom row.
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
