'use strict';
// The web views' bridge script run in a fake page: node bridge_script_test.js <script file>
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const vm = require('node:vm');

const script = fs.readFileSync(process.argv[2], 'utf8');

// A page with a hand-driven clock, and the natives of the helper's extension
// unless `attached` is false.
function makePage(options = {}) {
  const timers = [];
  const page = {
    timers,
    sent: [],
    triggered: [],
    readyCalls: 0,
    now: 0,
  };
  const global = {
    setTimeout(callback, delayMs) {
      timers.push({ callback, due: page.now + (delayMs || 0), order: timers.length });
      return timers.length;
    },
  };
  if (options.attached !== false) {
    global.engine = {
      SendMessage(...args) { page.sent.push(args); },
      TriggerEvent(...args) { page.triggered.push(args); },
      BindingsReady() { page.readyCalls += 1; },
    };
  }
  Object.assign(global, options.globals || {});
  page.global = vm.createContext(global);
  page.run = () => vm.runInContext(script, page.global);
  page.advance = (ms) => {
    page.now += ms;
    for (;;) {
      const due = timers.filter((t) => !t.done && t.due <= page.now).sort((a, b) => a.due - b.due || a.order - b.order);
      if (due.length === 0) return;
      due[0].done = true;
      due[0].callback();
    }
  };
  return page;
}

test('completes the extension object in place and announces the bindings', () => {
  const page = makePage();
  const natives = page.global.engine;
  page.run();
  assert.strictEqual(page.global.engine, natives);
  assert.strictEqual(natives.IsAttached, true);
  assert.strictEqual(page.readyCalls, 1);
});

test('events: handlers run in order with their context, clear and off remove exactly one', () => {
  const page = makePage();
  page.run();
  const engine = page.global.engine;
  const calls = [];
  const context = { name: 'ctx' };
  function first(value) { calls.push(['first', value, this === engine]); }
  const second = function (value) { calls.push(['second', value, this.name]); };
  engine.on('tick', first);
  const handle = engine.on('tick', second, context);
  engine.on('tick', first);
  engine._trigger('tick', 1);
  handle.clear();
  engine.off('tick', first);
  engine._trigger('tick', 2);
  engine.off('tick', first, context);
  engine._trigger('tick', 3);
  assert.deepStrictEqual(calls, [
    ['first', 1, true], ['second', 1, 'ctx'], ['first', 1, true],
    ['first', 2, true],
    ['first', 3, true],
  ]);
});

test('trigger reaches the natives unless forwarded, and the "all" handlers with the name first', () => {
  const page = makePage();
  page.run();
  const engine = page.global.engine;
  const all = [];
  engine.on('all', (...args) => all.push(args));
  engine.trigger('plain', 7);
  engine._trigger('_Register', 'ping');
  engine._trigger('_Register', 'ping');
  engine.trigger('ping', 1);
  engine._trigger('_Unregister', ['ping']);
  engine.trigger('ping', 2);
  assert.deepStrictEqual(page.triggered, [['plain', 7], ['ping', 1], ['ping', 2]]);
  assert.deepStrictEqual(all, [['plain', 7], ['ping', 1], ['ping', 2]]);
});

test('call numbers requests, spreads the arguments and resolves on its own _Result only', () => {
  const page = makePage();
  page.run();
  const engine = page.global.engine;
  const results = [];
  engine.call('login', 'ann', 3).success((value) => results.push(['first', value]));
  engine.call('ping').success((value) => results.push(['second', value]));
  assert.deepStrictEqual(page.sent, [['login', 1, 'ann', 3], ['ping', 2]]);
  engine._trigger('_Result', 9, 'stray');
  engine._trigger('_Result', 2, 'pong', 'ignored');
  engine._trigger('_Result', 2, 'again');
  engine._trigger('_Result', 1);
  assert.deepStrictEqual(results, [['second', 'pong'], ['first', undefined]]);
});

test('_OnError rejects the request with named codes, or raises Error without one', () => {
  const page = makePage();
  page.run();
  const engine = page.global.engine;
  let rejected = null;
  const errors = [];
  engine.on('Error', (code, message) => errors.push([code, message]));
  engine.call('bad').otherwise((list) => { rejected = list; });
  engine._trigger('_OnError', 1, [{ code: 2, message: 'no bad' }]);
  engine._trigger('_OnError', null, [{ code: 1, message: 'type' }, { code: 3, message: 'none' }]);
  engine._trigger('_OnError', 0, [{ code: 0, message: 'fine' }]);
  assert.deepStrictEqual(JSON.parse(JSON.stringify(rejected)), [{ code: 'NoSuchMethod', message: 'no bad' }]);
  assert.deepStrictEqual(errors, [['ArgumentType', 'type'], ['NoResult', 'none'], ['Success', 'fine']]);
});

test('deferreds settle once, notify late callbacks later, and chain through then', () => {
  const page = makePage();
  page.run();
  const engine = page.global.engine;
  const seen = [];
  const deferred = engine.createDeferred();
  assert.strictEqual(deferred.state, 'pending');
  deferred.always((value) => seen.push(['always', value]));
  deferred.resolve(1);
  deferred.reject(2);
  assert.strictEqual(deferred.state, 'fulfilled');
  deferred.success((value) => seen.push(['late', value]));
  assert.deepStrictEqual(seen, [['always', 1]], 'a callback after settlement waits for the page to run');
  page.advance(0);
  assert.deepStrictEqual(seen, [['always', 1], ['late', 1]]);

  const inner = engine.createDeferred();
  const chained = [];
  deferred.then((value) => inner).success((value) => chained.push(['merged', value]));
  engine.createDeferred().reject('no').then(null, (why) => why + '!')
    .success((value) => chained.push(['recovered', value]));
  engine.createDeferred().resolve(0).then(() => { throw 'boom'; }).otherwise((why) => chained.push(['thrown', why]));
  page.advance(0);
  inner.resolve(5);
  page.advance(0);
  assert.deepStrictEqual(chained, [['recovered', 'no!'], ['thrown', 'boom'], ['merged', 5]]);
  const broken = engine.createDeferred().reject('x');
  assert.strictEqual(broken.state, 'broken');
});

test('the page\'s engineCreateDeferred makes the deferreds when it has one', () => {
  const made = [];
  const page = makePage({
    globals: { engineCreateDeferred: () => { const d = { resolve(v) { made.push(v); } }; return d; } },
  });
  page.run();
  page.global.engine.call('x');
  page.global.engine._trigger('_Result', 1, 'via page');
  assert.deepStrictEqual(made, ['via page']);
});

test('each run resets the event table', () => {
  const page = makePage();
  page.run();
  const calls = [];
  page.global.engine.on('old', () => calls.push('old'));
  page.run();
  page.global.engine._trigger('old');
  assert.deepStrictEqual(calls, []);
  assert.strictEqual(page.readyCalls, 2);
});

test('Ready comes after the page\'s own onload once the bindings are ready', () => {
  const order = [];
  const page = makePage({ globals: { onload() { order.push('page onload'); } } });
  page.run();
  page.global.engine.on('Ready', () => order.push('Ready'));
  page.global.engine._trigger('_OnReady');
  assert.deepStrictEqual(order, []);
  page.global.onload();
  assert.deepStrictEqual(order, ['page onload', 'Ready']);
});

test('bound native objects call their methods by type and method name with the instance id', () => {
  const page = makePage();
  page.run();
  const engine = page.global.engine;
  const a = engine._createInstance(['Wallet', 4, ['balance', 'pay']]);
  const b = engine._createInstance(['Wallet', 5, ['ignored']]);
  a.pay(10, 'EUR');
  b.balance();
  assert.strictEqual(Object.getPrototypeOf(a), Object.getPrototypeOf(b));
  assert.strictEqual(b.ignored, undefined);
  assert.deepStrictEqual(page.sent, [['Wallet_pay', 1, 4, 10, 'EUR'], ['Wallet_balance', 2, 5]]);
});

test('without the extension the natives are mocked: Mock_ functions answer, events come back as Fake_', () => {
  const page = makePage({ attached: false });
  page.run();
  const engine = page.global.engine;
  assert.strictEqual(engine.IsAttached, false);
  const results = [];
  engine.Mock_sum = (a, b, deferred) => deferred.resolve(a + b);
  engine.call('sum', 2, 3).success((value) => results.push(value));
  engine.call('unknown').success(() => results.push('never'));
  const fakes = [];
  engine.on('Fake_hello', (value) => fakes.push(value));
  engine.trigger('hello', 'not sent: no extension to send it to');
  engine.TriggerEvent('hello', 'there');
  page.advance(15);
  assert.deepStrictEqual(results, []);
  page.advance(1);
  assert.deepStrictEqual(results, [5]);
  assert.deepStrictEqual(fakes, ['there']);
  let ready = 0;
  engine.on('Ready', () => { ready += 1; });
  page.global.onload();
  assert.strictEqual(ready, 1, 'the mocked BindingsReady made the bindings ready');
});

test('with an AMD loader the object is only a module: window.engine is left as it was', () => {
  const factories = [];
  const define = (factory) => factories.push(factory);
  const withExtension = makePage({ globals: { define } });
  const natives = withExtension.global.engine;
  withExtension.run();
  assert.strictEqual(factories.length, 1);
  assert.strictEqual(withExtension.readyCalls, 0, 'nothing runs until the loader asks for the module');
  const moduleObject = factories[0]();
  assert.strictEqual(withExtension.global.engine, natives);
  assert.strictEqual(typeof moduleObject.call, 'function');
  assert.strictEqual(withExtension.readyCalls, 1);

  const bare = makePage({ attached: false, globals: { define } });
  bare.run();
  const bareModule = factories[1]();
  assert.strictEqual(bare.global.engine, undefined);
  assert.strictEqual(bareModule.IsAttached, false);
});
