// A recording stand-in for the browser's Web Audio, enough for the audio back end's calls (node only).
var stats = { splitters: 0, sources: 0, live: 0, started: 0, stopped: 0, buffers: 0, updates: 0 };
globalThis.kvMockStats = stats;
function Param(v) { this.value = v; }
Param.prototype.setTargetAtTime = function(v) { this.value = v; stats.updates++; };
Param.prototype.setValueAtTime = function(v) { this.value = v; };
function Node() {}
Node.prototype.connect = function() {};
Node.prototype.disconnect = function() {};
function Ctx() { this.state = "running"; this.currentTime = 0; this.destination = new Node(); }
Ctx.prototype.resume = function() { return Promise.resolve(); };
Ctx.prototype.createGain = function() { var n = new Node(); n.gain = new Param(1); return n; };
Ctx.prototype.createWaveShaper = function() { return new Node(); };
Ctx.prototype.createChannelMerger = function() { return new Node(); };
Ctx.prototype.createChannelSplitter = function() { stats.splitters++; return new Node(); };
Ctx.prototype.createBuffer = function(ch, frames, rate) {
  stats.buffers++;
  var data = []; for (var c = 0; c < ch; ++c) data.push(new Float32Array(frames));
  return { numberOfChannels: ch, duration: frames / rate, getChannelData: function(c) { return data[c]; } };
};
Ctx.prototype.createBufferSource = function() {
  var n = new Node(); n.playbackRate = new Param(1); stats.sources++;
  n.start = function() { stats.started++; stats.live++; };
  n.stop = function() { stats.stopped++; stats.live--; };
  return n;
};
globalThis.AudioContext = Ctx;
globalThis.document = { addEventListener: function() {} };
