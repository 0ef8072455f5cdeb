// Emscripten's Module for the floor page: only its canvas.
'use strict';
var Module = { canvas: document.getElementById('canvas') };
