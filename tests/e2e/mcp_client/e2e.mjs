// liftora-mcp driven by the official MCP TypeScript SDK client over stdio, against the real app
// that tst_e2e_mcp_client started (signed in to the stand-in). The driver passes the adapter's
// path in LIFTORA_MCP and the app's folders in the environment; when this script prints
// "STOP_APP" the driver stops the app and answers "STOPPED" on stdin.
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';
import { LATEST_PROTOCOL_VERSION, ToolListChangedNotificationSchema } from '@modelcontextprotocol/sdk/types.js';
import assert from 'node:assert/strict';
import readline from 'node:readline';

const adapter = process.env.LIFTORA_MCP;
assert.ok(adapter, 'LIFTORA_MCP names the adapter');
const deadline = (ms) => Date.now() + ms;

async function connect(args) {
  const transport = new StdioClientTransport({ command: adapter, args, env: { ...process.env }, stderr: 'inherit' });
  const client = new Client({ name: 'liftora-e2e', version: '1.0.0' });
  await client.connect(transport);
  return client;
}

function text(result) {
  return result.content.filter((c) => c.type === 'text').map((c) => c.text).join('\n');
}

async function state(client) {
  const result = await client.callTool({ name: 'get_app_state', arguments: {} });
  assert.equal(result.isError, false, text(result));
  return result.structuredContent;
}

// Asks until the route is shown: a page opens a moment after the action that pushed it.
async function waitForRoute(client, route) {
  const until = deadline(15000);
  for (;;) {
    const s = await state(client);
    if (s.route === route) return s;
    if (Date.now() > until) throw new Error(`route stayed ${s.route}, expected ${route}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Calls until the tool succeeds (the form needs a moment to know its new exercise).
async function callUntilOk(client, name, args) {
  const until = deadline(15000);
  for (;;) {
    const result = await client.callTool({ name, arguments: args });
    if (!result.isError) return result;
    if (Date.now() > until) throw new Error(`${name} kept failing: ${text(result)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

async function run(client, actionId, params) {
  const result = await client.callTool({ name: 'run_action', arguments: { action_id: actionId, params } });
  assert.equal(result.isError, false, `${actionId}: ${text(result)}`);
  return result;
}

// 1. The fixed tools, through run_action.
const client = await connect([]);
assert.equal(client.getServerVersion().name, 'liftora-mcp');
assert.match(client.getInstructions(), /get_app_state/);
const { tools } = await client.listTools();
const byName = Object.fromEntries(tools.map((t) => [t.name, t]));
for (const name of ['get_app_state', 'run_action', 'capture_screen', 'launch_app']) assert.ok(byName[name], name);
assert.equal(byName.get_app_state.annotations.readOnlyHint, true);
assert.equal(byName.run_action.annotations.destructiveHint, true);
assert.deepEqual(byName.run_action.inputSchema.required, ['action_id']);

let s = await waitForRoute(client, 'workout');
assert.ok(s.available_actions.some((a) => a.id === 'app.navigate'));
await run(client, 'app.navigate', { route: 'exercises' });
s = await waitForRoute(client, 'exercises');
assert.ok(s.available_actions.some((a) => a.id === 'exercises.create'));
await run(client, 'exercises.create', {});
await waitForRoute(client, 'exercise_form');
const addSet = (reps) => callUntilOk(client, 'run_action',
  { action_id: 'exercise_form.add_set', params: { set_type: 'working', target_reps: reps } });
const first = await addSet(10);
assert.equal(first.structuredContent.result.set_number, 1);
const second = await addSet(8);
assert.equal(second.structuredContent.result.set_number, 2);
await run(client, 'exercise_form.set_name', { name: 'MCP Squat' });
// A failure of the app is a tool error with its message, not a protocol error.
const bad = await client.callTool({ name: 'run_action', arguments: { action_id: 'exercise_form.add_set', params: { set_type: 'sideways' } } });
assert.equal(bad.isError, true);
assert.match(text(bad), /^Exception: /);

const capture = await client.callTool({ name: 'capture_screen', arguments: {} });
assert.equal(capture.isError, false, text(capture));
const image = capture.content.find((c) => c.type === 'image');
assert.equal(image.mimeType, 'image/png');
const png = Buffer.from(image.data, 'base64');
assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const width = png.readUInt32BE(16);
const height = png.readUInt32BE(20);
assert.ok(width > 100 && height > 100, `${width} x ${height}`);
assert.match(text(capture), new RegExp(`${width} x ${height} pixels`));

await run(client, 'exercise_form.save', {});
await waitForRoute(client, 'exercises');

// 2. The per-action tools, with list_changed as the screen changes.
const actions = await connect(['--action-tools']);
let changes = 0;
actions.setNotificationHandler(ToolListChangedNotificationSchema, () => { changes += 1; });
const toolNames = async () => (await actions.listTools()).tools.map((t) => t.name);
let names = await toolNames();
assert.ok(names.includes('exercises__create'), names.join(' '));
assert.ok(!names.includes('exercise_form__add_set'));
const created = await actions.callTool({ name: 'exercises__create', arguments: {} });
assert.equal(created.isError, false, text(created));
{
  const until = deadline(15000);
  while (!(changes > 0 && (names = await toolNames()).includes('exercise_form__add_set'))) {
    if (Date.now() > until) throw new Error(`no list_changed to the form's tools (${changes}): ${names.join(' ')}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}
const addSetTool = (await actions.listTools()).tools.find((t) => t.name === 'exercise_form__add_set');
assert.equal(addSetTool.inputSchema.properties.target_reps.type, 'integer');
assert.deepEqual(addSetTool.inputSchema.properties.set_type.enum, ['working', 'rest']);
await callUntilOk(actions, 'exercise_form__add_set', { set_type: 'working', target_reps: 12 });
await callUntilOk(actions, 'exercise_form__add_set', { set_type: 'rest' });
assert.equal((await actions.callTool({ name: 'exercise_form__set_name', arguments: { name: 'MCP Lunge' } })).isError, false);
assert.equal((await actions.callTool({ name: 'exercise_form__save', arguments: {} })).isError, false);
await waitForRoute(actions, 'exercises');
await actions.close();

// 3. The app stops: the adapter says so.
console.log('STOP_APP');
const lines = readline.createInterface({ input: process.stdin });
for await (const line of lines) if (line.trim() === 'STOPPED') break;
lines.close();
process.stdin.destroy();
const gone = await client.callTool({ name: 'get_app_state', arguments: {} });
assert.equal(gone.isError, true);
assert.match(text(gone), /^Liftora is not running\./);
await client.close();
console.log(`E2E OK (SDK protocol ${LATEST_PROTOCOL_VERSION})`);
