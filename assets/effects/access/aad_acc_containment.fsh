// Draws the texture in grey: the colour's luminance (Rec. 601 weights), alpha kept.
#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;

void main() {
    vec4 colour = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, colour.a);
}
