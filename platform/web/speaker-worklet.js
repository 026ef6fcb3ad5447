// The speaker on the page's audio thread: the tone changes that the program sends, each with the
// frame of the audio clock where it sounds, rendered as the window's band-limited square wave
// (PolyBLEP), sample for sample as the window renders it.

const kAmplitude = 6000;  // peak of the wave in 16-bit steps, as in the window

// The correction that rounds off a square wave's step at phase 0 of a period `dt` long, so that
// the wave holds no overtones above half the sample rate to alias back down.
function stepCorrection(phase, dt) {
  if (phase < dt) {
    const t = phase / dt;
    return t + t - t * t - 1;
  }
  if (phase > 1 - dt) {
    const t = (phase - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

class KaromSpeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.changes = [];  // {frame, hz} still to come, oldest first
    this.hz = 0;
    this.phase = 0;     // 0..1 through one period; the first half is high
    this.port.onmessage = event => this.changes.push(event.data);
  }

  // A change that comes too late for its frame sounds from the first frame still to render.
  takeDueChanges(frame) {
    while (this.changes.length > 0 && this.changes[0].frame <= frame) {
      const hz = this.changes.shift().hz;
      // A tone out of silence starts in the middle of its high half: its first frame sounds.
      if (this.hz <= 0 && hz > 0) this.phase = 0.25;
      this.hz = hz;
    }
  }

  nextSample() {
    if (this.hz <= 0 || 2 * this.hz >= sampleRate) return 0;  // silent, or too high to render
    const dt = this.hz / sampleRate;
    let value = this.phase < 0.5 ? 1 : -1;
    value += stepCorrection(this.phase, dt);
    value -= stepCorrection((this.phase + 0.5) % 1, dt);
    this.phase += dt;
    if (this.phase >= 1) this.phase -= 1;
    const steps = value * kAmplitude;  // rounded half away from zero, as the window rounds
    return Math.sign(steps) * Math.round(Math.abs(steps)) / 32768;
  }

  // Silence with no change due leaves the output as it comes: zeros.
  process(inputs, outputs) {
    const out = outputs[0][0];
    const next = this.changes[0];
    if (this.hz <= 0 && (!next || next.frame >= currentFrame + out.length)) return true;
    for (let i = 0; i < out.length; ++i) {
      this.takeDueChanges(currentFrame + i);
      out[i] = this.nextSample();
    }
    return true;
  }
}

registerProcessor('karom-speaker', KaromSpeaker);
